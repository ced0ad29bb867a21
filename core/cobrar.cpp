#include "core/cobrar.h"

#include "core/clientes.h"
#include "core/custo.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"

#include <algorithm>
#include <unordered_map>

namespace {

const QString kFormatoHora = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Os dois lados da lista numa consulta só, cada um levado pelo seu índice: os pedidos com saldo só pelo
// índice parcial dos que têm saldo, que tem todas as colunas deles (nenhuma linha de `documento` é
// visitada; sem o INDEXED BY, o SQLite preferia varrer o índice da lista inteira de pedidos), os
// orçamentos enviados pelo de tipo e situação e o resto da linha pela chave. O cliente e os lembretes vêm
// depois, numa consulta cada, para todas as linhas (ver CompletarLinhas): buscados linha a linha, ao
// acaso, eram mais da metade do tempo da lista inteira de um banco de anos.
const QString kColunas = QStringLiteral(
    "SELECT d.id, d.tipo, d.numero, d.status, d.cliente_id, d.total, COALESCE(d.valor_pago, 0) AS recebido, "
    "d.data_entrega, d.data_validade, COALESCE(d.alterado_em, d.data_emissao) AS alterado");

// "selecao FROM documento d [INDEXED BY indice] WHERE ", para as condições de cada lado.
QString DeDocumentos(const QString& selecao, const QString& indice = {}) {
    return selecao + QStringLiteral(" FROM documento d") +
           (indice.isEmpty() ? QString() : QStringLiteral(" INDEXED BY ") + indice) +
           QStringLiteral(" WHERE ");
}
// As colunas de kColunas, na ordem: as linhas (dezenas de milhares na lista inteira) são lidas pela
// posição, sem procurar o nome de cada coluna em cada linha.
enum EColunaACobrar {
    ccId,
    ccTipo,
    ccNumero,
    ccStatus,
    ccClienteId,
    ccTotal,
    ccRecebido,
    ccEntrega,
    ccValidade,
    ccAlterado
};
// Só o que ordena a lista, com "desde" e "falta" pelas regras de TACobrar::Desde e Valor: as poucas
// primeiras (o card do painel) escolhidas no SQLite, sem montar (cliente, lembretes) as outras.
const QString kOrdem = QStringLiteral(
    "d.id, CASE WHEN d.tipo = 'O' THEN substr(COALESCE(d.alterado_em, d.data_emissao), 1, 10) "
    "WHEN d.status IN ('Pronto', 'Entregue') AND COALESCE(d.alterado_em, d.data_emissao) IS NOT NULL AND NOT "
    "(d.data_entrega <> '' AND d.data_entrega < :hoje AND substr(d.data_entrega, 1, 10) <= "
    "substr(COALESCE(d.alterado_em, d.data_emissao), 1, 10)) THEN substr(COALESCE(d.alterado_em, "
    "d.data_emissao), 1, 10) WHEN d.data_entrega <> '' AND d.data_entrega < :hoje THEN "
    "substr(d.data_entrega, "
    "1, 10) END AS desde, MAX(d.total - COALESCE(d.valor_pago, 0), 0) AS falta");

// As regras de cada lado, depois do que escolhe as linhas: o pedido com saldo (a meio centavo) que está
// pronto, entregue ou com a entrega vencida; o orçamento enviado parado desde antes de :limite.
QString RegraPedido() {
    return QStringLiteral(" AND d.total - d.valor_pago >= 0.005 AND (d.status IN ('") + StatusPronto +
           QStringLiteral("', '") + StatusEntregue +
           QStringLiteral("') OR (d.data_entrega <> '' AND d.data_entrega < :hoje))");
}

QString RegraOrcamento() {
    return QStringLiteral("d.id IN (SELECT id FROM documento WHERE tipo = 'O' AND status = '") +
           StatusEnviado + QStringLiteral("') AND COALESCE(d.alterado_em, d.data_emissao) < :limite");
}

// Os marcados "não lembrar" numa lista que o SQLite monta uma vez, não uma busca na pausa por linha (a
// chave da pausa nunca é nula: NOT IN diz o mesmo que NOT EXISTS).
QString Pausa(bool pausados) {
    return QStringLiteral(" AND d.id ") + (pausados ? QString() : QStringLiteral("NOT ")) +
           QStringLiteral("IN (SELECT documento_id FROM lembrete_pausa)");
}

// Os dois lados com a seleção dada; pausados: só os marcados "não lembrar" (para voltar a lembrar).
QString SqlLista(const QString& selecao, bool pausados) {
    return DeDocumentos(selecao, QStringLiteral("ix_documento_a_receber")) +
           QStringLiteral("d.tipo = 'P' AND d.status <> '") + StatusCancelado +
           QStringLiteral("' AND d.total > d.valor_pago") + RegraPedido() + Pausa(pausados) +
           QStringLiteral(" UNION ALL ") + DeDocumentos(selecao) + RegraOrcamento() + Pausa(pausados);
}

// As situações do pedido que só entram em "A receber" com a entrega vencida (as outras, pronto e
// entregue, entram sempre; cancelado, nunca).
QString SqlSituacoesSoVencidas() {
    QStringList s = StatusPedido();
    s.removeAll(StatusCancelado);
    s.removeAll(StatusPronto);
    s.removeAll(StatusEntregue);
    return SqlStatus(s);
}

// Quantos pedidos e quantos centavos faltam: do resumo, os prontos e entregues com saldo; mais os das
// outras situações com a entrega vencida (do resumo por dia de entrega); menos os pausados de uns e
// outros (contados pela pausa, sem procurar a pausa de cada pedido). As regras são as de SqlLista.
QString SqlTotaisPedidos() {
    const QString falta = QStringLiteral("CAST(ROUND((d.total - d.valor_pago) * 100) AS INTEGER)");
    return QStringLiteral(
               "SELECT r.n + v.n - x.n, r.c + v.c - x.c FROM (SELECT COALESCE(SUM(saldo_quantidade), 0) "
               "AS n, COALESCE(SUM(saldo_centavos), 0) AS c FROM documento_resumo WHERE tipo = 'P' AND "
               "status IN ('") +
           StatusPronto + QStringLiteral("', '") + StatusEntregue +
           QStringLiteral(
               "')) r, (SELECT COALESCE(SUM(saldo_quantidade), 0) AS n, COALESCE(SUM(saldo_centavos), "
               "0) AS c FROM documento_resumo_entrega WHERE status IN ") +
           SqlSituacoesSoVencidas() + QStringLiteral(" AND data_entrega <> '' AND data_entrega < :hoje") +
           QStringLiteral(
               ") v, (SELECT COUNT(*) AS n, COALESCE(SUM(%1), 0) AS c FROM lembrete_pausa p CROSS JOIN "
               "documento d ON d.id = p.documento_id WHERE d.tipo = 'P' AND d.status <> '")
               .arg(falta) +
           StatusCancelado + QStringLiteral("' AND d.total > d.valor_pago") + RegraPedido() +
           QStringLiteral(") x");
}

// Os candidatos às `n` esperas mais longas de um lado: a espera ("desde") de um pedido é a última
// mudança (pronto ou entregue) ou a entrega vencida, a que for mais antiga; as `n` primeiras estão entre
// as primeiras `n` pela última mudança de cada situação pronta e as primeiras `n` pela entrega (com os
// empates do dia da n-ésima), cada uma só com as regras do lado. `chave` é a coluna pela qual o índice
// ordena, abaixo de `teto`; `onde`, o trecho do índice. O teto do trecho lido é um só (o menor entre o
// `teto` e o dia da n-ésima): com dois, o SQLite limitaria o trecho por um e filtraria pelo outro.
QString SqlPrimeirasPor(const QString& indice, const QString& onde, const QString& chave, const QString& teto,
                        int n) {
    const QString filtro = QStringLiteral(" FROM documento d INDEXED BY ") + indice +
                           QStringLiteral(" WHERE ") + onde +
                           QStringLiteral(" AND %1 IS NOT NULL AND d.total > d.valor_pago").arg(chave) +
                           RegraPedido() + Pausa(false);
    // Até o dia da n-ésima, inteiro: "dia~" vem depois de toda hora daquele dia e antes do seguinte.
    return QStringLiteral("SELECT d.id") + filtro +
           QStringLiteral(" AND %1 < min(%2, COALESCE((SELECT substr(%1, 1, 10)").arg(chave, teto) + filtro +
           QStringLiteral(" AND %1 < %2 ORDER BY %1 LIMIT 1 OFFSET %3), '9999') || '~')")
               .arg(chave, teto)
               .arg(n - 1);
}

QString SqlCandidatos(int n) {
    const QString desde = QStringLiteral("COALESCE(d.alterado_em, d.data_emissao)");
    QStringList partes;
    for (const QString& s : {StatusPronto, StatusEntregue})
        partes << SqlPrimeirasPor(QStringLiteral("ix_documento_saldo_desde"),
                                  QStringLiteral("d.tipo = 'P' AND d.status = '%1'").arg(s), desde,
                                  QStringLiteral("'~'"), n);
    partes << SqlPrimeirasPor(QStringLiteral("ix_documento_saldo_entrega"),
                              QStringLiteral("d.tipo = 'P' AND d.data_entrega <> '' AND d.status <> '") +
                                  StatusCancelado + QLatin1Char('\''),
                              QStringLiteral("d.data_entrega"), QStringLiteral(":hoje"), n);
    partes << QStringLiteral("SELECT d.id FROM documento d WHERE ") + RegraOrcamento() + Pausa(false);
    return partes.join(QStringLiteral(" UNION "));
}

// Mudado antes do começo deste dia: parado há `diasOrcamento` dias ou mais.
QString LimiteOrcamento(const QDate& hoje, int diasOrcamento) {
    return DataISO(hoje.addDays(-std::max(diasOrcamento, 0) + 1));
}

// "aaaa-mm-dd hh:mm:ss" (kFormatoHora); inválida quando não há. Algarismo a algarismo, como
// ValorParaData: a lista inteira de um banco de anos lê dezenas de milhares, e o leitor de formatos do
// Qt custava mais que o SQLite.
QDateTime DataHoraDe(const QString& texto) {
    const QDate d = ValorParaData(TValor(texto));
    if (!d.isValid() || texto.size() < 19) return {};
    const QTime h(texto.mid(11, 2).toInt(), texto.mid(14, 2).toInt(), texto.mid(17, 2).toInt());
    return h.isValid() ? QDateTime(d, h) : QDateTime();
}

// O cliente (nome e telefone) e os lembretes (o último e quantos) de cada linha, numa consulta cada
// para a lista inteira, pela ordem da chave. A linha cujo cliente não existe sai, como sairia de uma
// junção com a tabela de clientes.
void CompletarLinhas(TBanco& banco, std::vector<TACobrar>& lista) {
    if (lista.empty()) return;
    std::vector<int> clientes, documentos;
    clientes.reserve(lista.size());
    documentos.reserve(lista.size());
    for (const TACobrar& a : lista) {
        clientes.push_back(a.ClienteId);
        documentos.push_back(a.DocumentoId);
    }
    const auto contatos = ContatosDosClientes(banco, clientes);
    struct TLembretes {
        QString Ultimo; // kFormatoHora: a ordem do texto é a das horas
        int Quantos = 0;
    };
    std::unordered_map<int, TLembretes> lembretes;
    banco.Percorrer(QStringLiteral("SELECT l.documento_id, l.enviado_em FROM json_each(:ids) j CROSS JOIN "
                                   "lembrete l ON l.documento_id = j.value"),
                    {IdsEmJson(std::move(documentos))}, [&lembretes](const TConsulta& q) {
                        TLembretes& l = lembretes[static_cast<int>(ValorParaInteiro(q.Celula(0)))];
                        const QString enviado = ValorParaTexto(q.Celula(1));
                        if (l.Quantos++ == 0 || enviado > l.Ultimo) l.Ultimo = enviado;
                    });
    std::erase_if(lista, [&contatos](const TACobrar& a) { return !contatos.contains(a.ClienteId); });
    for (TACobrar& a : lista) {
        const TContatoCliente& c = contatos.at(a.ClienteId);
        a.Cliente = c.Nome;
        a.Telefone = c.Telefone;
        if (const auto l = lembretes.find(a.DocumentoId); l != lembretes.end()) {
            a.UltimoLembrete = DataHoraDe(l->second.Ultimo);
            a.Lembretes = l->second.Quantos;
        }
    }
}

} // namespace

const QString& ModeloSaldoPadrao() {
    static const QString m = QStringLiteral("Olá, {cliente}! Tudo bem?\n\n"
                                            "Passando para lembrar que o pedido {documento} tem um saldo de "
                                            "{valor}.\nVencimento: {vencimento}\n\n"
                                            "Pix copia e cola:\n{pix}\n\n"
                                            "Qualquer dúvida, estou à disposição!");
    return m;
}

const QString& ModeloOrcamentoPadrao() {
    static const QString m = QStringLiteral("Olá, {cliente}! Tudo bem?\n\n"
                                            "Você chegou a ver o orçamento {documento}, de {valor}?\n"
                                            "Ele vale até {vencimento}.\n\n"
                                            "Posso tirar alguma dúvida ou ajustar alguma coisa?");
    return m;
}

TConfigLembrete CarregarConfigLembrete(TBanco& banco) {
    TConfigLembrete c;
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM lembrete_config WHERE id = 1"));
    if (!q.Fim()) {
        c.DiasOrcamento = static_cast<int>(q.Inteiro(QStringLiteral("dias_orcamento")));
        c.ModeloSaldo = q.Texto(QStringLiteral("modelo_saldo"));
        c.ModeloOrcamento = q.Texto(QStringLiteral("modelo_orcamento"));
    }
    if (c.DiasOrcamento <= 0) c.DiasOrcamento = 3;
    if (c.ModeloSaldo.trimmed().isEmpty()) c.ModeloSaldo = ModeloSaldoPadrao();
    if (c.ModeloOrcamento.trimmed().isEmpty()) c.ModeloOrcamento = ModeloOrcamentoPadrao();
    return c;
}

TProblemaCadastro ValidarConfigLembrete(const TConfigLembrete& c) {
    if (c.DiasOrcamento < 1 || c.DiasOrcamento > 365)
        return {QStringLiteral("Os dias para lembrar um orçamento vão de 1 a 365."),
                QStringLiteral("dias_orcamento")};
    if (c.ModeloSaldo.trimmed().isEmpty())
        return {QStringLiteral("Escreva a mensagem do lembrete de saldo."), QStringLiteral("modelo_saldo")};
    if (c.ModeloOrcamento.trimmed().isEmpty())
        return {QStringLiteral("Escreva a mensagem do lembrete de orçamento."),
                QStringLiteral("modelo_orcamento")};
    return {};
}

void SalvarConfigLembrete(TBanco& banco, const TConfigLembrete& c) {
    ValidarConfigLembrete(c).Exigir();
    // O texto igual ao padrão fica vazio: um padrão melhorado numa versão nova chega a quem não mudou.
    const auto guardado = [](const QString& modelo, const QString& padrao) {
        return modelo.trimmed() == padrao ? QString() : modelo.trimmed();
    };
    banco.Exec(QStringLiteral("INSERT OR REPLACE INTO lembrete_config (id, dias_orcamento, modelo_saldo, "
                              "modelo_orcamento) VALUES (1, :d, NULLIF(:s, ''), NULLIF(:o, ''))"),
               {c.DiasOrcamento, guardado(c.ModeloSaldo, ModeloSaldoPadrao()),
                guardado(c.ModeloOrcamento, ModeloOrcamentoPadrao())});
}

bool TACobrar::EhOrcamento() const {
    return Tipo == TipoOrcamento;
}

int ContarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento) {
    const TTotaisACobrar t = TotalizarACobrar(banco, hoje, diasOrcamento);
    return t.Pedidos + t.Orcamentos;
}

std::vector<TACobrar> ListarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento, int limite,
                                    bool pausados) {
    std::vector<TACobrar> lista;
    // Com limite, a mesma ordem no SQL (a espera mais longa é o "desde" mais antigo; sem ele, zero dias).
    const TParametros parametros{DataISO(hoje), LimiteOrcamento(hoje, diasOrcamento)};
    QStringList ids;
    if (limite > 0) {
        // Primeiro os ids das primeiras, pela mesma ordem, só com o que ordena; depois só elas inteiras.
        // Fora dos pausados, a ordem corre só sobre os candidatos (SqlCandidatos), que são todos quando
        // não chegam a `limite`.
        const auto ordenar = [&](const QString& origem) {
            ids.clear();
            banco.Percorrer(
                QStringLiteral("SELECT id FROM (") + origem +
                    QStringLiteral(") ORDER BY desde IS NULL, desde, falta DESC, id LIMIT %1").arg(limite),
                parametros,
                [&ids](const TConsulta& q) { ids << QString::number(ValorParaInteiro(q.Celula(0))); });
        };
        const QString ordem = QStringLiteral("SELECT ") + kOrdem;
        if (pausados) {
            ordenar(SqlLista(ordem, true));
        } else {
            ordenar(DeDocumentos(ordem) + QStringLiteral("d.id IN (") + SqlCandidatos(limite) +
                    QLatin1Char(')'));
            // Menos candidatos que o limite só quando alguma espera não tem data (nenhuma mudança
            // gravada): a lista inteira decide.
            if (ids.size() < limite) ordenar(SqlLista(ordem, false));
        }
        if (ids.isEmpty()) return lista;
    }
    // Com limite, só as escolhidas (os ids são números do próprio banco), direto pela chave.
    const QString sql = limite > 0 ? DeDocumentos(kColunas) + QStringLiteral("d.id IN (") +
                                         ids.join(QLatin1Char(',')) + QLatin1Char(')')
                                   : SqlLista(kColunas, pausados);
    banco.Percorrer(sql, limite > 0 ? TParametros{} : parametros, [&](const TConsulta& q) {
        const auto texto = [&q](EColunaACobrar c) { return ValorParaTexto(q.Celula(c)); };
        const auto inteiro = [&q](EColunaACobrar c) {
            return static_cast<int>(ValorParaInteiro(q.Celula(c)));
        };
        TACobrar a;
        a.DocumentoId = inteiro(ccId);
        a.Tipo = texto(ccTipo);
        a.Numero = inteiro(ccNumero);
        a.Codigo = FormatarCodigo(a.Tipo, a.Numero);
        a.Status = texto(ccStatus);
        a.ClienteId = inteiro(ccClienteId);
        a.Total = ValorParaNumero(q.Celula(ccTotal));
        a.Recebido = ValorParaNumero(q.Celula(ccRecebido));
        a.Valor = std::max(0.0, ArredondarCentavos(a.Total - a.Recebido));
        const QDate alterado = ValorParaData(q.Celula(ccAlterado));
        if (a.EhOrcamento()) {
            a.Vencimento = ValorParaData(q.Celula(ccValidade));
            a.Desde = alterado;
        } else {
            a.Vencimento = ValorParaData(q.Celula(ccEntrega));
            if (a.Vencimento.isValid() && a.Vencimento < hoje) a.Desde = a.Vencimento;
            if ((a.Status == StatusPronto || a.Status == StatusEntregue) && alterado.isValid() &&
                (!a.Desde.isValid() || alterado < a.Desde))
                a.Desde = alterado;
        }
        a.Dias = a.Desde.isValid() ? std::max<qint64>(0, a.Desde.daysTo(hoje)) : 0;
        lista.push_back(std::move(a));
    });
    CompletarLinhas(banco, lista);
    // Ordenadas as posições, e cada linha (com os seus textos) movida uma vez só, não a cada troca.
    std::vector<uint32_t> ordem(lista.size());
    for (uint32_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    std::sort(ordem.begin(), ordem.end(), [&lista](uint32_t a, uint32_t b) {
        const TACobrar& x = lista[a];
        const TACobrar& y = lista[b];
        if (x.Dias != y.Dias) return x.Dias > y.Dias;
        if (x.Valor != y.Valor) return x.Valor > y.Valor;
        // No empate, o documento mais antigo: a mesma ordem nos dois caminhos (a lista inteira chega na
        // ordem do índice; as primeiras, na da chave), e o card do painel é o começo da página.
        return x.DocumentoId < y.DocumentoId;
    });
    if (limite > 0 && ordem.size() > static_cast<size_t>(limite)) ordem.resize(static_cast<size_t>(limite));
    std::vector<TACobrar> ordenada;
    ordenada.reserve(ordem.size());
    for (const uint32_t i : ordem)
        ordenada.push_back(std::move(lista[i]));
    return ordenada;
}

TTotaisACobrar TotalizarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento) {
    // O menu e o card do painel perguntam o mesmo a cada página aberta: enquanto nada muda no banco, no
    // mesmo dia, vale a última conta.
    struct TGuardado {
        QString Marca; // a marca de mudança do banco (distingue também a conexão)
        QDate Hoje;
        int Dias = 0;
        TTotaisACobrar Totais;
    };
    static TGuardado guardado;
    const QString marca = banco.MarcaDeMudanca();
    if (guardado.Marca == marca && guardado.Hoje == hoje && guardado.Dias == diasOrcamento)
        return guardado.Totais;
    TTotaisACobrar t;
    const TConsulta pedidos = banco.Abrir(SqlTotaisPedidos(), {DataISO(hoje)});
    t.Pedidos = static_cast<int>(ValorParaInteiro(pedidos.Celula(0)));
    t.Saldo = static_cast<double>(ValorParaInteiro(pedidos.Celula(1))) / 100;
    const TConsulta orcamentos = banco.Abrir(
        QStringLiteral("SELECT COUNT(*), SUM(ROUND(MAX(d.total - COALESCE(d.valor_pago, 0), 0), 2)) "
                       "FROM documento d WHERE ") +
            RegraOrcamento() + Pausa(false),
        {LimiteOrcamento(hoje, diasOrcamento)});
    t.Orcamentos = static_cast<int>(ValorParaInteiro(orcamentos.Celula(0)));
    t.ValorOrcamentos = ArredondarCentavos(ValorParaNumero(orcamentos.Celula(1)));
    guardado = {marca, hoje, diasOrcamento, t};
    return t;
}

TTotaisACobrar SomarACobrar(const std::vector<TACobrar>& lista) {
    TTotaisACobrar t;
    for (const TACobrar& a : lista) {
        if (a.EhOrcamento()) {
            ++t.Orcamentos;
            t.ValorOrcamentos += a.Valor;
        } else {
            ++t.Pedidos;
            t.Saldo += a.Valor;
        }
    }
    t.Saldo = ArredondarCentavos(t.Saldo);
    t.ValorOrcamentos = ArredondarCentavos(t.ValorOrcamentos);
    return t;
}

void RegistrarLembrete(TBanco& banco, int documentoId, const QDateTime& quando, const QString& mensagem) {
    banco.Exec(
        QStringLiteral("INSERT INTO lembrete (documento_id, enviado_em, mensagem) VALUES (:d, :e, :m)"),
        {documentoId, quando.toString(kFormatoHora), mensagem});
}

void DefinirNaoLembrar(TBanco& banco, int documentoId, bool naoLembrar, const QDateTime& agora) {
    if (naoLembrar)
        banco.Exec(
            QStringLiteral("INSERT OR IGNORE INTO lembrete_pausa (documento_id, desde) VALUES (:d, :a)"),
            {documentoId, agora.toString(kFormatoHora)});
    else
        banco.Exec(QStringLiteral("DELETE FROM lembrete_pausa WHERE documento_id = :d"), {documentoId});
}

bool NaoLembrar(TBanco& banco, int documentoId) {
    return !banco
                .Escalar(QStringLiteral("SELECT 1 FROM lembrete_pausa WHERE documento_id = :d"),
                         {documentoId})
                .EhNulo();
}

QString PreencherModelo(const QString& modelo, const TCamposLembrete& campos) {
    const std::pair<QString, const QString*> trocas[] = {{QStringLiteral("{cliente}"), &campos.Cliente},
                                                         {QStringLiteral("{documento}"), &campos.Documento},
                                                         {QStringLiteral("{valor}"), &campos.Valor},
                                                         {QStringLiteral("{vencimento}"), &campos.Vencimento},
                                                         {QStringLiteral("{pix}"), &campos.Pix}};
    QStringList saida;
    QString texto = modelo;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        bool vazio = false;
        for (const auto& [marca, valor] : trocas) {
            if (!linha.contains(marca)) continue;
            vazio = vazio || valor->trimmed().isEmpty();
            linha.replace(marca, *valor);
        }
        if (vazio) {
            if (!saida.isEmpty() && saida.last().trimmed().endsWith(QLatin1Char(':'))) saida.removeLast();
            continue;
        }
        linha = linha.trimmed().isEmpty() ? QString() : linha;
        // Uma linha em branco só entre parágrafos.
        if (linha.isEmpty() && (saida.isEmpty() || saida.last().isEmpty())) continue;
        saida << linha;
    }
    while (!saida.isEmpty() && saida.last().isEmpty())
        saida.removeLast();
    return saida.join(QLatin1Char('\n'));
}
