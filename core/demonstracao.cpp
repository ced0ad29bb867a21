#include "core/demonstracao.h"

#include "core/canais.h"
#include "core/catalogo.h"
#include "core/clientes.h"
#include "core/cpf_cnpj.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/falhas.h"
#include "core/formatacao.h"
#include "core/horas.h"
#include "core/manutencao.h"
#include "core/producao.h"
#include "data/banco.h"
#include "platform/relogio.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Gerador próprio (splitmix64): a sequência é a mesma em qualquer compilador e biblioteca.
class TSorteio {
public:
    // The seed is the whole state: two generators with the same seed give the same sequence.
    explicit TSorteio(uint64_t semente) : FEstado(semente) {}
    uint64_t Proximo() {
        // Unsigned arithmetic wraps around by definition, so overflow here is intended and gives
        // the same result everywhere.
        uint64_t z = (FEstado += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Both ends are included: Inteiro(6, 20) picks among 15 values. max must not be below min. One
    // draw is spent even when both are equal.
    int Inteiro(int min, int max) {
        return min + static_cast<int>(Proximo() % static_cast<uint64_t>(max - min + 1));
    }
    double Real(double min, double max) {
        // Dropping 11 bits leaves 53, which a double holds exactly, so Real(0, 1) can return 0 but
        // never reaches 1.
        return min + (max - min) * static_cast<double>(Proximo() >> 11) / 9007199254740992.0;
    }
    // Spends one draw whatever p is; 0 never succeeds and 1 always does.
    bool Chance(double p) { return Real(0, 1) < p; }
    // The length comes from the array type, so tables can grow without a separate count. The
    // reference points into the table itself.
    template <typename T, size_t N> const T& Um(const T (&lista)[N]) { return lista[Proximo() % N]; }

private:
    uint64_t FEstado;
};

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Names are picked by draw modulo table length, so adding or moving an entry changes which names a
// given seed produces. The same holds for the other tables passed to Um.
const char16_t* const kNomes[] = {
    u"Ana",     u"Beatriz",  u"Bruno",   u"Camila",   u"Carlos",   u"Daniela", u"Diego",  u"Eduarda",
    u"Felipe",  u"Fernanda", u"Gabriel", u"Giovana",  u"Gustavo",  u"Helena",  u"Igor",   u"Isabela",
    u"João",    u"Júlia",    u"Larissa", u"Leonardo", u"Letícia",  u"Lucas",   u"Luana",  u"Marcelo",
    u"Mariana", u"Matheus",  u"Natália", u"Otávio",   u"Paula",    u"Pedro",   u"Rafael", u"Renata",
    u"Rodrigo", u"Sabrina",  u"Thiago",  u"Valéria",  u"Vinícius", u"Yasmin",  u"Érica",  u"Caio"};
const char16_t* const kSobrenomes[] = {
    u"Silva",   u"Santos",     u"Oliveira", u"Souza",     u"Rodrigues", u"Ferreira",  u"Alves",
    u"Pereira", u"Lima",       u"Gomes",    u"Costa",     u"Ribeiro",   u"Martins",   u"Carvalho",
    u"Almeida", u"Lopes",      u"Soares",   u"Fernandes", u"Vieira",    u"Barbosa",   u"Rocha",
    u"Dias",    u"Nascimento", u"Andrade",  u"Moreira",   u"Nunes",     u"Marques",   u"Machado",
    u"Mendes",  u"Freitas",    u"Cardoso",  u"Araújo",    u"Conceição", u"Gonçalves", u"Teixeira"};
const char16_t* const kEmpresas[] = {u"Oficina Criativa",  u"Studio Maker",       u"Arquitetura Linha Reta",
                                     u"Colégio Horizonte", u"Clínica Sorriso",    u"Loja Geek Point",
                                     u"Escritório Prisma", u"Ateliê Flor de Lis", u"Robótica Jovem",
                                     u"Café Grão Fino"};
struct TCidade {
    const char16_t* Nome;
    const char16_t* UF;
    int DDD;
    // First two digits of the postal code, kept as text so that the leading zero of "01" is not
    // lost.
    const char16_t* CepBase;
};
const TCidade kCidades[] = {{u"São Paulo", u"SP", 11, u"01"},     {u"Campinas", u"SP", 19, u"13"},
                            {u"Santos", u"SP", 13, u"11"},        {u"Rio de Janeiro", u"RJ", 21, u"20"},
                            {u"Niterói", u"RJ", 21, u"24"},       {u"Belo Horizonte", u"MG", 31, u"30"},
                            {u"Uberlândia", u"MG", 34, u"38"},    {u"Curitiba", u"PR", 41, u"80"},
                            {u"Londrina", u"PR", 43, u"86"},      {u"Porto Alegre", u"RS", 51, u"90"},
                            {u"Florianópolis", u"SC", 48, u"88"}, {u"Joinville", u"SC", 47, u"89"},
                            {u"Salvador", u"BA", 71, u"40"},      {u"Recife", u"PE", 81, u"50"},
                            {u"Fortaleza", u"CE", 85, u"60"},     {u"Goiânia", u"GO", 62, u"74"},
                            {u"Brasília", u"DF", 61, u"70"},      {u"Manaus", u"AM", 92, u"69"},
                            {u"Belém", u"PA", 91, u"66"},         {u"Vitória", u"ES", 27, u"29"},
                            {u"Natal", u"RN", 84, u"59"},         {u"João Pessoa", u"PB", 83, u"58"},
                            {u"Cuiabá", u"MT", 65, u"78"},        {u"Campo Grande", u"MS", 67, u"79"}};
const char16_t* const kRuas[] = {u"Rua das Flores",          u"Avenida Brasil",   u"Rua XV de Novembro",
                                 u"Rua Sete de Setembro",    u"Avenida Paulista", u"Rua dos Andradas",
                                 u"Rua Tiradentes",          u"Rua São João",     u"Avenida Getúlio Vargas",
                                 u"Rua Barão do Rio Branco", u"Rua das Palmeiras"};
const char16_t* const kBairros[] = {u"Centro",        u"Jardim América", u"Vila Nova",         u"Boa Vista",
                                    u"Santa Cecília", u"Bela Vista",     u"Parque das Nações", u"Cidade Alta",
                                    u"Vila Mariana"};

struct TProdutoModelo {
    const char16_t* Nome;
    double PesoG, TempoH, MaoObraMin, Extras;
};
// Unlike the other tables this one is not drawn from: InserirProdutos walks it in order and
// creates one product per entry.
const TProdutoModelo kProdutos[] = {
    {u"Vaso Geométrico", 120, 6.5, 15, 0},        {u"Suporte de Celular", 45, 2.2, 10, 0},
    {u"Chaveiro Personalizado", 8, 0.4, 5, 1.5},  {u"Miniatura RPG 32mm", 6, 1.8, 25, 0},
    {u"Luminária Lua 15cm", 180, 11, 30, 18},     {u"Organizador de Mesa", 150, 7.5, 10, 0},
    {u"Porta-Canetas Hexagonal", 70, 3.5, 5, 0},  {u"Action Figure 15cm", 95, 9, 90, 6},
    {u"Engrenagem de Reposição", 25, 1.5, 15, 0}, {u"Placa de Identificação", 60, 2.8, 20, 4},
    {u"Cortador de Biscoito", 18, 0.9, 5, 0},     {u"Case Raspberry Pi", 85, 4.2, 10, 2},
    {u"Troféu Personalizado", 210, 12, 45, 12},   {u"Topo de Bolo", 22, 1.2, 15, 0},
    {u"Maquete Arquitetônica", 340, 20, 120, 25}, {u"Dobradiça Industrial", 35, 1.6, 10, 0},
    {u"Suporte de Headset", 110, 5.5, 10, 0},     {u"Porta-Retrato 10x15", 75, 3.2, 10, 0}};

const char16_t* const kObservacoes[] = {u"",
                                        u"",
                                        u"",
                                        u"Cliente pediu acabamento lixado.",
                                        u"Retirar na loja.",
                                        u"Enviar pelos Correios (PAC).",
                                        u"Cor a confirmar com o cliente.",
                                        u"Entrega combinada para a parte da manhã.",
                                        u"Peças para evento corporativo."};

// CPF com dígitos verificadores válidos.
QString Cpf(TSorteio& s) {
    // The first nine digits are drawn; the last two are computed from them.
    int d[11];
    for (int i = 0; i < 9; ++i)
        d[i] = s.Inteiro(0, 9);
    for (int k = 9; k <= 10; ++k) {
        int soma = 0;
        for (int i = 0; i < k; ++i)
            soma += d[i] * (k + 1 - i);
        // Multiplying by 10 gives the digit directly, with 10 read as 0. For 123456789 the first
        // sum is 210, and 2100 % 11 = 10 gives 0; the second is 255, and 2550 % 11 = 9 gives 9.
        // DigitoVerificador reaches the same digits by subtracting from 11.
        const int r = soma * 10 % 11;
        d[k] = r == 10 ? 0 : r;
    }
    QString t;
    for (int x : d)
        t += QChar(u'0' + x);
    return t;
}

// CNPJ de empresa com verificadores válidos: metade aberta depois de julho de 2026, com letras na
// raiz. Sorteia tantos números quanto o CPF, para o resto do banco sair igual ao de antes.
QString Cnpj(TSorteio& s) {
    // One draw here plus eight in the loop make nine, as many as Cpf uses.
    const bool alfanumerico = s.Chance(0.5);
    static const QString simbolos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString base;
    for (int i = 0; i < 8; ++i)
        base += simbolos.at(s.Inteiro(0, alfanumerico ? 35 : 9));
    // Completes the 12 characters DigitosCnpj requires; with any other length it would return an
    // empty string and the number would lack its check digits.
    base += QStringLiteral("0001");
    return base + DigitosCnpj(base);
}

// Replaces by position, so both strings must keep the same length and order: "érica" becomes
// "erica". Characters outside the first string pass through unchanged.
QString SemAcento(QString t) {
    const QString de = U(u"áàâãéêíóôõúüçÁÉÍÓÚÇ");
    const QString para = QStringLiteral("aaaaeeiooouucAEIOUC");
    for (qsizetype i = 0; i < de.size(); ++i)
        t.replace(de.at(i), para.at(i));
    return t;
}

// O estoque mínimo da demonstração: mais dos filamentos que mais saem.
double MinimoDemonstracao(const TMaterialInfo& m) {
    const QStringList muito = {QStringLiteral("PLA"), QStringLiteral("PLA+"), QStringLiteral("PETG"),
                               QStringLiteral("ABS")};
    return muito.contains(m.Tipo) ? 1000 : 500;
}

// Bobinas do material pelo preço do kg dele (que assim não muda), na data dos movimentos.
void ComprarBobinas(TBanco& banco, const TMaterialInfo& m, int quantas, double gramas = 1000) {
    const bool resina = m.Tipo == QLatin1String("Resina");
    for (int i = 0; i < std::max(quantas, 1); ++i)
        RegistrarEntrada(banco, {m.Id, gramas, ArredondarCentavos(m.PrecoKg * gramas / 1000),
                                 resina ? 110.0 : 250.0, MomentoDosMovimentos().date(),
                                 m.Marca.isEmpty() ? QStringLiteral("Distribuidora 3D") : m.Marca, m.Cor});
}

// Antes de o pedido tirar o filamento: o que não dá para ele é comprado em bobinas de 1 kg, até passar
// do mínimo. Assim o estoque fica entre zero e o mínimo mais uma bobina, e parte dos materiais termina
// abaixo do mínimo, como numa loja de verdade.
void Abastecer(TBanco& banco, const TDocumento& d, const std::map<int, TMaterialInfo>& catalogo) {
    std::map<int, double> precisa;
    for (const TItemDoc& i : d.Itens)
        if (i.MaterialId > 0)
            precisa[i.MaterialId] += GramasDoItem(i.P.PesoG, i.P.Quantidade, i.P.TaxaFalhaPct);
    for (const auto& [material, gramas] : precisa) {
        const auto m = catalogo.find(material);
        const double estoque = EstoqueDoMaterial(banco, material);
        if (m == catalogo.end() || estoque >= gramas) continue;
        ComprarBobinas(banco, m->second,
                       static_cast<int>(std::ceil((gramas - estoque + m->second.EstoqueMinimoG) / 1000)));
    }
}

// Catálogo: o da primeira execução mais alguns materiais e impressoras.
void InserirCatalogo(TBanco& banco, const QDate& inicio) {
    TTransacao t(banco);
    const struct {
        const char16_t *Nome, *Tipo, *Marca, *Cor;
        double PrecoKg, Estoque;
    } materiais[] = {{u"PLA Silk Dourado", u"PLA", u"Voolt3D", u"Dourado", 139.9, 1000},
                     {u"PLA+ Cinza", u"PLA+", u"eSun", u"Cinza", 125, 1000},
                     {u"ABS Preto", u"ABS", u"3D Fila", u"Preto", 99.9, 2000},
                     {u"ASA Branco", u"ASA", u"Polymaker", u"Branco", 165, 500},
                     {u"Resina Cinza Padrão", u"Resina", u"Anycubic", u"Cinza", 219, 1000},
                     {u"Nylon Natural", u"Nylon", u"Polymaker", u"Natural", 320, 500}};
    for (const auto& m : materiais) {
        TMaterialInfo novo{0, U(m.Nome), U(m.Tipo), m.PrecoKg, U(m.Marca), U(m.Cor), 0, true};
        SalvarMaterial(banco, novo);
        // O estoque do começo são bobinas compradas no primeiro dia.
        const TDataDosMovimentos quando(QDateTime(inicio, QTime(9, 0)));
        ComprarBobinas(banco, novo, static_cast<int>(m.Estoque / 1000), std::min(m.Estoque, 1000.0));
    }
    // O mínimo de todos, os da primeira execução também.
    for (TMaterialInfo m : ListarMateriais(banco, false)) {
        m.EstoqueMinimoG = MinimoDemonstracao(m);
        SalvarMaterial(banco, m);
    }
    const struct {
        const char16_t *Nome, *Modelo;
        double Potencia, Valor, Vida, Manut;
    } impressoras[] = {{u"Bambu P1S", u"FDM CoreXY", 110, 6200, 8000, 0.55},
                       {u"Ender 3 V3", u"FDM", 140, 1900, 5000, 0.35},
                       {u"Saturn 3", u"Resina MSLA", 70, 3400, 4000, 0.80}};
    for (const auto& i : impressoras) {
        TImpressoraInfo nova{0, U(i.Nome), i.Potencia, i.Valor, i.Vida, i.Manut, U(i.Modelo), true};
        SalvarImpressora(banco, nova);
    }
    t.Confirmar();
}

// Produtos, cada um com material e impressora do catálogo; devolve o item-modelo de cada um.
std::vector<TItemDoc> InserirProdutos(TBanco& banco, TSorteio& s, const std::vector<TMaterialInfo>& materiais,
                                      const std::vector<TImpressoraInfo>& impressoras) {
    std::vector<TItemDoc> modelos;
    TTransacao t(banco);
    const TParamsCusto padrao = ParamsPadrao(banco);
    for (const TProdutoModelo& pm : kProdutos) {
        const TMaterialInfo& mat = materiais[s.Proximo() % materiais.size()];
        const TImpressoraInfo& imp = impressoras[s.Proximo() % impressoras.size()];
        const bool margemPropria = s.Chance(0.3);
        const double margem = margemPropria ? s.Inteiro(6, 20) * 10 : 0;
        TProdutoInfo produto{0,         U(pm.Nome),    QStringLiteral("Impresso em %1").arg(mat.Nome),
                             mat.Id,    imp.Id,        pm.PesoG,
                             pm.TempoH, pm.MaoObraMin, pm.Extras,
                             margem,    margemPropria, true};
        SalvarProduto(banco, produto);
        TItemDoc item;
        item.ProdutoId = produto.Id;
        item.Descricao = U(pm.Nome);
        item.MaterialId = mat.Id;
        item.MaterialNome = mat.Nome;
        item.ImpressoraId = imp.Id;
        item.P = padrao;
        AplicarImpressora(item.P, imp);
        item.P.PrecoKg = mat.PrecoKg;
        item.P.PesoG = pm.PesoG;
        item.P.TempoH = pm.TempoH;
        item.P.MaoObraMin = pm.MaoObraMin;
        item.P.Extras = pm.Extras;
        if (margemPropria) item.P.MargemPct = margem;
        modelos.push_back(item);
    }
    t.Confirmar();
    return modelos;
}

std::vector<int> InserirClientes(TBanco& banco, TSorteio& s, int quantidade) {
    std::vector<int> clientes;
    TTransacao t(banco);
    for (int i = 0; i < quantidade; ++i) {
        const TCidade& cid = s.Um(kCidades);
        const bool empresa = s.Chance(0.12);
        // um sorteio por linha: a ordem de avaliação de "a + b" não é garantida pela linguagem
        QString nome = empresa ? U(s.Um(kEmpresas)) : U(s.Um(kNomes));
        nome += QLatin1Char(' ');
        nome += U(s.Um(kSobrenomes));
        if (!empresa && s.Chance(0.5)) {
            nome += QLatin1Char(' ');
            nome += U(s.Um(kSobrenomes));
        }
        const QString telefone = QStringLiteral("(%1) 9%2-%3")
                                     .arg(cid.DDD)
                                     .arg(s.Inteiro(6000, 9999))
                                     .arg(s.Inteiro(0, 9999), 4, 10, QLatin1Char('0'));
        const QString email = s.Chance(0.7) ? SemAcento(nome.section(QLatin1Char(' '), 0, 0).toLower()) +
                                                  QLatin1Char('.') +
                                                  SemAcento(nome.section(QLatin1Char(' '), -1).toLower()) +
                                                  QStringLiteral("@exemplo.com.br")
                                            : QString();
        const bool comEndereco = s.Chance(0.8);
        // Um sorteio por campo, na ordem em que as colunas sempre foram sorteadas: a mesma semente dá o
        // mesmo banco.
        TCliente c;
        c.Nome = nome;
        c.Documento = empresa ? Cnpj(s) : Cpf(s);
        c.Telefone = s.Chance(0.93) ? telefone : QString();
        c.Email = email;
        if (comEndereco) {
            c.Endereco.Cep = QStringLiteral("%1%2-%3")
                                 .arg(U(cid.CepBase))
                                 .arg(s.Inteiro(0, 999), 3, 10, QLatin1Char('0'))
                                 .arg(s.Inteiro(0, 999), 3, 10, QLatin1Char('0'));
            c.Endereco.Rua = U(s.Um(kRuas));
            c.Endereco.Numero = QString::number(s.Inteiro(10, 3999));
            c.Endereco.Bairro = U(s.Um(kBairros));
        }
        c.Endereco.Cidade = U(cid.Nome);
        c.Endereco.Uf = U(cid.UF);
        c.Observacao = s.Chance(0.1) ? QStringLiteral("Cliente recorrente.") : QString();
        SalvarCliente(banco, c);
        clientes.push_back(c.Id);
    }
    t.Confirmar();
    return clientes;
}

// Dias antes de hoje de cada emissão nos últimos `meses` meses, do mais antigo ao mais recente,
// para a numeração seguir o calendário; mais movimento nos meses recentes.
std::vector<int> SortearDiasDeEmissao(TSorteio& s, int documentos, int meses) {
    // At least one month is assumed, so 0 or a negative value still gives about 30 days.
    const double dias = 365.0 * std::max(meses, 1) / 12;
    // The count must not be negative, as it would turn into a huge size; GerarDemonstracao returns
    // earlier for zero or less.
    std::vector<int> diasAtras(static_cast<size_t>(documentos));
    for (int& d : diasAtras) {
        const double x = s.Real(0, 1);
        // The square pulls dates towards today. With 12 months dias is 365, and x = 0.5 gives
        // 54.75 + 73 = 127.75, so 127 days: about half of the documents fall in the last third of
        // the year. As x stays below 1, the largest result is 364.
        d = static_cast<int>(std::floor(dias * x * x * 0.6 + dias * x * 0.4));
    }
    std::sort(diasAtras.begin(), diasAtras.end(), std::greater<int>());
    return diasAtras;
}

// Documento com cliente, forma de pagamento, itens, frete, desconto e embalagem sorteados.
TDocumento SortearDocumento(TBanco& banco, TSorteio& s, bool orcamento, const QDate& emissao,
                            const std::vector<int>& clientes, const std::vector<TItemDoc>& modelos) {
    TDocumento d = NovoDocumento(banco, orcamento ? TipoOrcamento : TipoPedido);
    d.ClienteId = clientes[s.Proximo() % clientes.size()];
    d.DataEmissao = emissao;
    d.FormaPagamento = s.Chance(0.6) ? FormasPagamento().at(0) : FormasPagamento().at(s.Inteiro(1, 6));
    d.Observacao = U(s.Um(kObservacoes));
    const int nItens = s.Chance(0.55) ? 1 : s.Inteiro(2, 6);
    for (int i = 0; i < nItens; ++i) {
        TItemDoc item = modelos[s.Proximo() % modelos.size()];
        item.P.Quantidade = s.Chance(0.6) ? 1 : s.Inteiro(2, s.Chance(0.2) ? 50 : 10);
        if (s.Chance(0.08)) {
            item.PrecoManual = true;
            item.PrecoUnitManual = std::floor(CalcularItem(item).PrecoUnit * s.Real(0.85, 1.1)) + 0.9;
        }
        d.Itens.push_back(item);
    }
    if (s.Chance(0.3)) d.Frete = s.Inteiro(15, 45) + 0.9;
    if (s.Chance(0.2)) d.Desconto = std::round(SubtotalDocumento(d) * s.Inteiro(5, 15)) / 100;
    if (s.Chance(0.15)) d.Embalagem = 0;
    return d;
}

// Orçamentos recentes ainda em aberto; antigos decididos.
QString SortearStatusOrcamento(TSorteio& s, const TDocumento& d, const QDate& hoje) {
    // DataValidade must be set before this call. A quotation whose validity ends today still
    // counts as open.
    const bool vencido = d.DataValidade < hoje;
    const double r = s.Real(0, 1);
    const QStringList& st = StatusOrcamento();
    // Open quotations end up 50% draft, 35% sent and 15% approved; expired ones 30% refused, 30%
    // expired and 40% approved. "Convertido" is not drawn here, as conversion goes through
    // ConverterEmPedido.
    if (!vencido) return r < 0.5 ? st.at(0) : (r < 0.85 ? st.at(1) : st.at(2));
    return r < 0.3 ? st.at(3) : (r < 0.6 ? st.at(4) : st.at(2));
}

// Pedido: andamento e valor recebido conforme a idade; alguns atrasados, alguns cancelados.
void SortearAndamentoPedido(TSorteio& s, TDocumento& d, const TConfig& cfg, const QDate& hoje) {
    // Delivery falls from two days before to four days after the store's standard term.
    d.DataEntrega = d.DataEmissao.addDays(cfg.PrazoDias + s.Inteiro(-2, 4));
    const int idade = static_cast<int>(d.DataEmissao.daysTo(hoje));
    const double r = s.Real(0, 1);
    const QStringList& st = StatusPedido();
    // The same r serves both tests: below 0.05 the order is cancelled, and for orders older than
    // 20 days the range from 0.05 to 0.9 means delivered. Newer ones advance one status every four
    // days, plus 0 or 1: at 10 days the index is 2 or 3, and at 20 days 5 is capped to 4 so that
    // it never lands on cancelled.
    if (r < 0.05)
        d.Status = st.at(5);
    else if (idade > 20)
        d.Status =
            r < 0.9 ? st.at(4) : st.at(s.Inteiro(1, 3)); // os antigos quase todos entregues; alguns atrasados
    else
        d.Status = st.at(std::min(4, idade / 4 + s.Inteiro(0, 1)));
    const double total = TotalDocumento(d);
    // The status must be settled first, since payment depends on it. Delivered orders are fully
    // paid in 92% of cases and half paid otherwise; cancelled ones have nothing. For the rest an
    // amount already received is kept, and otherwise 40% pay half, 12% pay everything and 48%
    // nothing.
    if (d.Status == st.at(4))
        d.ValorPago = s.Chance(0.92) ? total : ArredondarCentavos(total / 2);
    else if (d.Status == st.at(5))
        d.ValorPago = 0;
    else if (d.ValorPago <= 0)
        d.ValorPago = s.Chance(0.4) ? ArredondarCentavos(total * 0.5) : (s.Chance(0.2) ? total : 0);
}

// O que a demonstração acrescenta sem mexer nos sorteios dos documentos (um sorteio à parte): alguns
// itens de serviço e de revenda, a nota fiscal de parte dos pedidos, e o valor recebido lançado no livro
// em dias plausíveis: o sinal na emissão ou logo depois, o resto na entrega ou até três semanas depois,
// de modo que parte dos pedidos paga sinal e saldo em meses diferentes.
class TRecebimentosDemo {
public:
    TRecebimentosDemo(TBanco& banco, uint64_t semente, const QDate& hoje)
        : FBanco(banco), FSorteio(semente ^ 0x9A6A3E17051ULL), FHoje(hoje) {}

    void AcrescentarItens(TDocumento& d, const TItemDoc& modelo) {
        if (FSorteio.Chance(0.08)) {
            TItemDoc servico = modelo;
            servico.ProdutoId = 0;
            servico.Descricao = QStringLiteral("Modelagem 3D sob medida");
            servico.MaterialId = 0;
            servico.MaterialNome.clear();
            servico.P.Quantidade = 1;
            servico.P.PesoG = servico.P.TempoH = servico.P.Extras = 0;
            servico.P.MaoObraMin = FSorteio.Inteiro(4, 12) * 15;
            servico.PrecoManual = true;
            servico.PrecoUnitManual = FSorteio.Inteiro(6, 25) * 10;
            servico.TipoReceita = ReceitaServico;
            d.Itens.push_back(servico);
        }
        if (FSorteio.Chance(0.05)) {
            TItemDoc revenda = modelo;
            revenda.ProdutoId = 0;
            revenda.Descricao = QStringLiteral("Filamento PLA 1 kg");
            revenda.P.Quantidade = FSorteio.Inteiro(1, 3);
            revenda.P.PesoG = revenda.P.TempoH = revenda.P.MaoObraMin = 0;
            revenda.P.Extras = 85;
            revenda.PrecoManual = true;
            revenda.PrecoUnitManual = 119.9;
            revenda.TipoReceita = ReceitaRevenda;
            d.Itens.push_back(revenda);
        }
    }

    // Grava o documento com o recebido sorteado (em `d.ValorPago`) lançado no livro.
    void Gravar(TDocumento& d) {
        const double alvo = d.ValorPago;
        if (d.Tipo == TipoPedido && d.Id == 0) d.NotaFiscal = FSorteio.Chance(0.3);
        d.ValorPago = d.Id > 0 ? ValorPagoDoDocumento(FBanco, d.Id) : 0;
        SalvarDocumento(FBanco, d);
        Lancar(d, alvo);
        // A última mudança no passo em que o documento parou: o orçamento logo depois da emissão, o
        // pedido entregue na entrega, o em andamento há poucos dias.
        QDate mudou = d.DataEmissao.addDays(FSorteio.Inteiro(0, 2));
        if (d.Tipo == TipoPedido && d.Status == StatusEntregue && d.DataEntrega.isValid())
            mudou = d.DataEntrega;
        else if (d.Tipo == TipoPedido && d.Status != StatusCancelado)
            mudou = FHoje.addDays(-FSorteio.Inteiro(0, 4));
        DefinirUltimaMudanca(FBanco, d.Id, QDateTime(Ate(mudou, d), QTime(9 + FSorteio.Inteiro(0, 9), 0)));
    }

private:
    QDate Ate(const QDate& dia, const TDocumento& d) const { return std::clamp(dia, d.DataEmissao, FHoje); }

    void Lancar(const TDocumento& d, double alvo) {
        const QString forma = FormaDoDocumento(d.FormaPagamento);
        const QDate sinal = Ate(d.DataEmissao.addDays(FSorteio.Inteiro(0, 2)), d);
        const double falta = ArredondarCentavos(alvo - d.ValorPago);
        if (falta < 0) {
            // O pedido cancelado devolve o sinal que veio do orçamento.
            LancarPagamento(FBanco, {d.Id, -falta, sinal, forma, OrigemManual, true,
                                     QStringLiteral("Pedido cancelado: sinal devolvido")});
            return;
        }
        if (falta <= 0) return;
        const QDate entrega = Ate(
            (d.DataEntrega.isValid() ? d.DataEntrega : d.DataEmissao).addDays(FSorteio.Inteiro(0, 21)), d);
        const bool quitado = alvo >= TotalDocumento(d) - 0.005;
        if (d.Tipo != TipoPedido || !quitado || d.Status != StatusEntregue) {
            LancarPagamento(FBanco, {d.Id, falta, sinal, forma});
            return;
        }
        if (d.ValorPago <= 0 && FSorteio.Chance(0.45)) {
            const double metade = ArredondarCentavos(falta / 2);
            LancarPagamento(FBanco, {d.Id, metade, sinal, forma});
            LancarPagamento(FBanco, {d.Id, ArredondarCentavos(falta - metade), entrega, forma});
            return;
        }
        LancarPagamento(FBanco, {d.Id, falta, entrega, forma});
    }

    TBanco& FBanco;
    TSorteio FSorteio;
    QDate FHoje;
};

// As horas das impressoras sem mexer nos sorteios dos documentos (um sorteio à parte): as horas que cada
// uma já tinha no começo, algumas impressões que falharam nos pedidos produzidos, e as manutenções do
// período nos intervalos do plano (a última às vezes fica para depois, e a tarefa aparece vencida).
class TOficinaDemo {
public:
    TOficinaDemo(TBanco& banco, uint64_t semente, const QDate& inicio, const QDate& hoje)
        : FBanco(banco), FSorteio(semente ^ 0x40F1C1A5ULL), FInicio(inicio), FHoje(hoje) {}

    void HorasIniciais() {
        const TDataDosMovimentos quando(QDateTime(FInicio, QTime(8, 0)));
        for (const TImpressoraInfo& i : ListarImpressoras(FBanco, true))
            AjustarHoras(FBanco,
                         {i.Id, true, FSorteio.Inteiro(2, 30) * 50.0, QStringLiteral("Contador da máquina")});
    }

    // Na data dos movimentos de quem chama (a da produção do pedido).
    void TalvezFalhe(const TDocumento& d) {
        if (!FSorteio.Chance(0.07)) return;
        for (const TItemDoc& i : d.Itens) {
            if (i.MaterialId <= 0 || i.ImpressoraId <= 0 || !(i.P.PesoG > 0) || !(i.P.TempoH > 0)) continue;
            const double parte = FSorteio.Real(0.2, 1.0);
            const QString& motivo =
                MotivosDeFalha().at(FSorteio.Inteiro(0, int(MotivosDeFalha().size()) - 1));
            RegistrarFalha(FBanco, {d.Id,
                                    i.Id,
                                    ArredondarCentavos(i.P.PesoG * parte),
                                    ArredondarCentavos(i.P.TempoH * parte),
                                    motivo,
                                    {}});
            return;
        }
    }

    void Manutencoes() {
        const int dias = static_cast<int>(FInicio.daysTo(FHoje));
        for (const TImpressoraInfo& imp : ListarImpressoras(FBanco, true)) {
            const double iniciais = ::HorasIniciais(FBanco, imp.Id);
            const double impressas = imp.Horas - iniciais;
            for (const TTarefaDaImpressora& t : PlanoDaImpressora(FBanco, imp.Id)) {
                const double intervalo = t.Tarefa.IntervaloH;
                // A última vez antes do programa.
                TTarefaManutencao tarefa = t.Tarefa;
                tarefa.FeitaHoras = std::floor(iniciais / intervalo) * intervalo;
                SalvarTarefa(FBanco, tarefa);
                if (!(impressas > 0)) continue;
                for (double x = tarefa.FeitaHoras + intervalo * FSorteio.Real(0.9, 1.05); x < imp.Horas;
                     x += intervalo * FSorteio.Real(0.9, 1.1)) {
                    if (x <= iniciais) continue;
                    if (x + intervalo > imp.Horas && FSorteio.Chance(0.35)) break;
                    const QDate data = FInicio.addDays(static_cast<int>(dias * (x - iniciais) / impressas));
                    RegistrarManutencaoFeita(FBanco,
                                             {t.Tarefa.Id, data, ArredondarCentavos(x),
                                              ArredondarCentavos(t.Tarefa.Custo * FSorteio.Real(0.8, 1.3))});
                }
            }
        }
    }

private:
    TBanco& FBanco;
    TSorteio FSorteio;
    QDate FInicio;
    QDate FHoje;
};

void InserirDocumentos(TBanco& banco, TSorteio& s, uint64_t semente, const std::vector<int>& diasAtras,
                       const std::vector<int>& clientes, const std::vector<TItemDoc>& modelos,
                       TOficinaDemo& oficina, TResumoDemonstracao& resumo) {
    const QDate hoje = Hoje();
    const TConfig cfg = banco.Config();
    // Uma parte das vendas pelos marketplaces, com as tarifas das regras na data de cada documento. Um
    // sorteio à parte: os documentos saem iguais aos de sempre, só com o canal e o preço dele.
    TSorteio canais(semente ^ 0x5EED0CA11ULL);
    struct TCanalDemo {
        int Id;
        QString Nome;
        std::vector<TRegraTarifa> Regras;
    };
    std::vector<TCanalDemo> marketplaces;
    for (const TCanal& c : ListarCanais(banco, true))
        if (c.Id != CanalVendaDireta) marketplaces.push_back({c.Id, c.Nome, RegrasDoCanal(banco, c.Id)});
    const auto sortearCanal = [&](TDocumento& d) {
        if (marketplaces.empty() || !canais.Chance(0.35)) return;
        const TCanalDemo& c = marketplaces[canais.Proximo() % marketplaces.size()];
        AplicarCanalDocumento(d, RegrasNaData(c.Id, c.Nome, c.Regras, d.DataEmissao));
    };
    TRecebimentosDemo recebimentos(banco, semente, hoje);
    std::map<int, TMaterialInfo> catalogo;
    for (const TMaterialInfo& m : ListarMateriais(banco, false))
        catalogo[m.Id] = m;
    // Cada data é um documento; um orçamento convertido gasta também a data seguinte (o pedido),
    // para que o total seja o pedido e as datas mais recentes também sejam usadas.
    for (size_t k = 0; k < diasAtras.size(); ++k) {
        const QDate emissao = hoje.addDays(-diasAtras[k]);
        const bool orcamento = s.Chance(0.45);
        TDocumento d = SortearDocumento(banco, s, orcamento, emissao, clientes, modelos);
        recebimentos.AcrescentarItens(d, modelos.front());
        sortearCanal(d);
        if (orcamento) {
            d.DataValidade = emissao.addDays(cfg.ValidadeDias);
            d.Status = SortearStatusOrcamento(s, d, hoje);
            if (s.Chance(0.1)) d.ValorPago = ArredondarCentavos(TotalDocumento(d) / 2); // sinal adiantado
            recebimentos.Gravar(d);
            ++resumo.Orcamentos;
            // parte dos aprovados vira pedido
            if (d.Status != StatusAprovado || k + 1 >= diasAtras.size() || !s.Chance(0.7)) continue;
            ++k;
            TDocumento p = CarregarDocumento(banco, ConverterEmPedido(banco, d.Id));
            p.DataEmissao = std::min(std::max(emissao, hoje.addDays(-diasAtras[k])), hoje);
            d = p;
        }
        SortearAndamentoPedido(s, d, cfg, hoje);
        // O pedido produzido tira o filamento no dia seguinte ao da emissão (e compra antes o que falta).
        const TDataDosMovimentos quando(QDateTime(std::min(d.DataEmissao.addDays(1), hoje), QTime(10, 0)));
        if (StatusJaProduzido(d.Status)) Abastecer(banco, d, catalogo);
        recebimentos.Gravar(d);
        if (StatusJaProduzido(d.Status)) oficina.TalvezFalhe(d);
        ++resumo.Pedidos;
    }
}

// Volta a gravação ao modo seguro no fim, também em caso de erro.
struct TGravacaoRapida {
    explicit TGravacaoRapida(TBanco& banco) : FBanco(banco) {
        FBanco.Exec(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    ~TGravacaoRapida() {
        try {
            FBanco.Exec(QStringLiteral("PRAGMA synchronous=FULL"));
        } catch (...) {
        }
    }
    TBanco& FBanco;
};

} // namespace

bool BancoTemDocumentos(TBanco& banco) {
    return ContarDocumentos(banco) > 0;
}

TResumoDemonstracao GerarDemonstracao(TBanco& banco, const TOpcoesDemonstracao& op) {
    if (BancoTemDocumentos(banco))
        throw EFilavanto(
            QStringLiteral("O banco já tem documentos; a demonstração só preenche um banco sem documentos."));
    TSorteio s(op.Semente);
    TResumoDemonstracao resumo;
    // Sem espera pelo disco a cada documento: são dados de demonstração.
    TGravacaoRapida rapida(banco);

    InserirCatalogo(banco, Hoje().addMonths(-std::max(op.Meses, 1)));
    TOficinaDemo oficina(banco, op.Semente, Hoje().addMonths(-std::max(op.Meses, 1)), Hoje());
    oficina.HorasIniciais();
    const std::vector<TMaterialInfo> materiais = ListarMateriais(banco, true);
    const std::vector<TImpressoraInfo> impressoras = ListarImpressoras(banco, true);
    resumo.Materiais = static_cast<int>(materiais.size());
    resumo.Impressoras = static_cast<int>(impressoras.size());
    const std::vector<TItemDoc> modelos = InserirProdutos(banco, s, materiais, impressoras);
    resumo.Produtos = static_cast<int>(modelos.size());
    const std::vector<int> clientes = InserirClientes(banco, s, op.Clientes);
    resumo.Clientes = static_cast<int>(clientes.size());
    if (clientes.empty() || op.Documentos <= 0) return resumo;
    InserirDocumentos(banco, s, op.Semente, SortearDiasDeEmissao(s, op.Documentos, op.Meses), clientes,
                      modelos, oficina, resumo);
    oficina.Manutencoes();
    return resumo;
}
