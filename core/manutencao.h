#pragma once

#include "core/validacao.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class TBanco;

// Dono das tabelas "manutencao_sugestao", "manutencao_tarefa" e "manutencao_feita": o plano de manutenção
// de cada impressora (tarefas a cada tantas horas de impressão, com o contador da última vez e o custo),
// o que foi feito e quanto custou, e a manutenção medida por hora ao lado da configurada na impressora.
// Uma impressora nova recebe as sugestões (linhas que o dono muda, nunca números no código).

struct TTarefaManutencao {
    int Id = 0;
    int ImpressoraId = 0;
    QString Descricao;
    double IntervaloH = 0; // a cada quantas horas de impressão
    double Custo = 0;      // o que costuma custar (o "Feito" sugere)
    double FeitaHoras = 0; // o contador na última vez (0: desde nova)
    QDate FeitaEm;         // vazia: nunca registrada

    friend bool operator==(const TTarefaManutencao&, const TTarefaManutencao&) = default;
};

// Em dia; vencendo (faltam no máximo 10 % do intervalo, ou chegou nele); vencida (passou do intervalo).
enum class TSituacaoTarefa { stEmDia, stVencendo, stVencida };
TSituacaoTarefa SituacaoDaTarefa(double intervaloH, double feitaHoras, double horasAtuais);

struct TTarefaDaImpressora {
    TTarefaManutencao Tarefa;
    QString Impressora;
    double HorasAtuais = 0; // o contador da impressora
    double Faltam() const;  // negativo: vencida há tanto
    TSituacaoTarefa Situacao() const;
};
// "Em dia · faltam 40 h", "Vence em 8 h", "Vence agora", "Vencida há 12 h".
QString TextoSituacao(const TTarefaDaImpressora& t);

// O primeiro problema, com a coluna do campo: "descricao", "intervalo" (0 ou menos), "custo" ou
// "feita_horas" negativos.
TProblemaCadastro ValidarTarefa(const TTarefaManutencao& t);
// Confere e grava; uma tarefa nova ganha o Id. Lança EFilavanto sem a impressora.
void SalvarTarefa(TBanco& banco, TTarefaManutencao& t);
void ExcluirTarefa(TBanco& banco, int id);
bool CarregarTarefa(TBanco& banco, int id, TTarefaManutencao& t);

// As tarefas da impressora, na ordem do plano.
std::vector<TTarefaDaImpressora> PlanoDaImpressora(TBanco& banco, int impressoraId);
// A pior situação das tarefas de cada impressora (ativa ou não), numa leitura só: impressora ->
// situação. Impressora sem tarefa fica de fora (em dia).
std::map<int, TSituacaoTarefa> PiorSituacaoPorImpressora(TBanco& banco);
// As das impressoras ativas (só as vencendo e vencidas, com `soDevidas`), as vencidas primeiro, depois
// pelo que falta.
std::vector<TTarefaDaImpressora> TarefasDeManutencao(TBanco& banco, bool soDevidas);
// Quantas tarefas vencendo ou vencidas a impressora tem.
int TarefasDevidas(TBanco& banco, int impressoraId);
// A impressora nova recebe as sugestões, na transação de quem a gravou.
void CriarPlanoDaImpressora(TBanco& banco, int impressoraId);
// O plano desta impressora passa a ser a sugestão das impressoras novas.
void DefinirSugestoesPeloPlano(TBanco& banco, int impressoraId);

struct TManutencaoFeita {
    int TarefaId = 0;
    QDate Data;                  // vazia: hoje
    std::optional<double> Horas; // o contador quando foi feita; sem ele, o de agora
    double Custo = 0;
};
// O primeiro problema, com a coluna do campo: "horas" negativas ou acima do contador, "custo" negativo.
TProblemaCadastro ValidarManutencaoFeita(TBanco& banco, const TManutencaoFeita& f);
// A linha do que foi feito e a tarefa com a data e o contador dela, numa transação.
void RegistrarManutencaoFeita(TBanco& banco, const TManutencaoFeita& f);

// O que a manutenção custou de verdade por hora de impressão nos últimos 12 meses.
struct TManutencaoMedida {
    double Gasto = 0; // o que as manutenções feitas no período custaram
    double Horas = 0; // as horas impressas no período
    bool Medida() const { return Horas > 0; }
    double PorHora() const; // em centavos; 0 sem horas
};
// Usar a medida na impressora é do cadastro dela (UsarManutencaoMedida, core/catalogo).
TManutencaoMedida ManutencaoMedida(TBanco& banco, int impressoraId, const QDate& hoje);
