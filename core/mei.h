#pragma once

#include "core/validacao.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

class TBanco;

// O MEI da loja: as configurações (se é MEI, a abertura do CNPJ, a base da contagem), os limites da lei
// com a data em que passam a valer, o relatório mensal das receitas brutas (as linhas I a X do
// formulário oficial), os números do ano para a DASN-SIMEI e quanto do limite já foi usado. Dono das
// tabelas "mei" e "mei_limite"; o relatório só lê o livro de pagamentos, os documentos e os itens.

// A base da contagem: o dinheiro recebido no mês (o padrão, como o relatório pede) ou os pedidos
// emitidos no mês, pelo total.
inline const QString BaseRecebimento = QStringLiteral("recebimento");
inline const QString BaseEmissao = QStringLiteral("emissao");
QString RotuloBaseMei(const QString& base); // "Pagamentos recebidos no mês", "Pedidos emitidos no mês"

struct TConfigMei {
    bool Ativo = false;
    QDate Abertura; // a abertura do CNPJ; sem data, todo ano conta o limite inteiro
    QString Base = BaseRecebimento;

    friend bool operator==(const TConfigMei&, const TConfigMei&) = default;
};
TConfigMei CarregarConfigMei(TBanco& banco);
// Abertura no futuro, base desconhecida (coluna "abertura" ou "base").
TProblemaCadastro ValidarConfigMei(const TConfigMei& c, const QDate& hoje);
void SalvarConfigMei(TBanco& banco, const TConfigMei& c); // lança EFilavanto na regra que falhou

// O limite da lei a partir de uma data: o anual e o de cada mês no ano da abertura (a lei muda, então
// são dados que o dono edita, não constantes).
struct TLimiteMei {
    int Id = 0;
    QDate Vigencia;
    double Anual = 0;
    double Mensal = 0;
    QString Observacao;
};
std::vector<TLimiteMei> ListarLimitesMei(TBanco& banco); // da vigência mais nova para a mais velha
// O que vale num ano: o de vigência mais nova até 1º de janeiro dele (antes do primeiro, o primeiro).
TLimiteMei LimiteMeiDoAno(TBanco& banco, int ano);
// Vigência sem data, anual ou mensal zero ou negativo (coluna "vigencia", "anual" ou "mensal").
TProblemaCadastro ValidarLimiteMei(const TLimiteMei& l);
// Uma vigência por data: gravar outra vez a mesma data troca os valores dela.
void SalvarLimiteMei(TBanco& banco, const TLimiteMei& l);

// Puros. Os meses do limite no ano: 12, ou no ano da abertura os meses desde o da abertura (o mês
// começado conta inteiro); 0 num ano antes dela.
int MesesDoLimite(const QDate& abertura, int ano);
// O limite do ano: o anual, ou o mensal vezes os meses no ano da abertura.
double LimiteDoAno(const TLimiteMei& l, const QDate& abertura, int ano);

// As seis parcelas do formulário, em centavos; as linhas III, VI, IX e X são somas delas.
struct TReceitasMei {
    int64_t RevendaSemNota = 0, RevendaComNota = 0;
    int64_t FabricadoSemNota = 0, FabricadoComNota = 0;
    int64_t ServicoSemNota = 0, ServicoComNota = 0;
    // A linha do formulário, de 1 (I) a 10 (X), em reais.
    double Linha(int numero) const;
    double ComercioIndustria() const; // revenda + fabricados (III + VI), o primeiro campo da DASN
    double Servicos() const;          // IX
    double Total() const;             // X
    TReceitasMei& operator+=(const TReceitasMei& outra);
};
QString NumeroRomano(int linha); // "I" a "X"
// A descrição da linha como o formulário a escreve, e a curta das telas ("Revenda sem nota fiscal").
QString DescricaoLinhaMei(int linha);
QString RotuloCurtoLinhaMei(int linha);

// Um valor de um documento repartido entre os tipos de receita pelos totais dos itens (sem itens, ou
// com itens zerados, tudo fabricado), centavo por centavo: a soma das partes é o valor. Ordem dos
// pesos: fabricado, revenda, serviço.
std::array<int64_t, 3> RepartirPorReceita(int64_t centavos, const std::array<double, 3>& pesos);

struct TRelatorioMensal {
    int Ano = 0;
    int Mes = 0;
    QString Base;
    QString Cnpj;
    QString Nome; // a razão social, ou o nome fantasia
    TReceitasMei Receitas;
    int Documentos = 0; // quantos documentos entraram
    QDate Inicio() const;
    QDate Fim() const;
};
TReceitasMei ReceitasDoPeriodo(TBanco& banco, const QDate& de, const QDate& ate, const QString& base);
TRelatorioMensal RelatorioMensal(TBanco& banco, int ano, int mes);

// A faixa do limite usado: até 80 %, de 80 % a 100 %, acima do limite até a tolerância de 20 %, e
// além dela.
enum class TFaixaLimite { flFolga, flAtencao, flExcedido, flAlemDaTolerancia };
TFaixaLimite FaixaDoLimite(double usado, double limite);
// O que a faixa quer dizer para a loja (a tolerância de 20 % explicada).
QString ExplicarFaixa(TFaixaLimite faixa, double usado, double limite, bool anoDeAbertura);

struct TAnoMei {
    int Ano = 0;
    QString Base;
    TReceitasMei Receitas; // a soma dos doze relatórios mensais
    std::array<double, 12> PorMes{};
    TLimiteMei Regra;
    int Meses = 12; // meses do limite
    double Limite = 0;
    bool AnoDeAbertura = false;
    double Percentual() const; // do limite, 0 sem limite
    TFaixaLimite Faixa() const;
};
TAnoMei ResumoAnoMei(TBanco& banco, int ano);

// O relatório para o contador, em CSV (ponto e vírgula, valor com vírgula decimal e sem milhar, para a
// planilha em português): "cnpj;empresa;periodo;linha;descricao;valor" e uma linha por linha do
// formulário, de I a X, cada uma completa.
QString CsvRelatorioMensal(const TRelatorioMensal& r);
