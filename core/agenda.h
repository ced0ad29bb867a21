#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <vector>

// A agenda das impressoras, pura (sem banco): o expediente da loja, os trabalhos de cada impressora na
// ordem da fila, e o início e o fim de cada um a partir de "agora". As horas correm em minutos inteiros
// na hora local (o Brasil não tem mais horário de verão), sem QDateTime no meio do cálculo.

// O horário de um dia da semana; início igual ao fim é dia sem expediente.
struct TJanelaDia {
    QTime Inicio;
    QTime Fim;
    bool Aberto() const { return Inicio.isValid() && Fim.isValid() && Fim > Inicio; }
    friend bool operator==(const TJanelaDia&, const TJanelaDia&) = default;
};

struct TExpediente {
    std::array<TJanelaDia, 7> Dias; // segunda (0) a domingo (6)
    std::vector<QDate> Feriados;    // em qualquer ordem
    int DiasPosProcessamento = 1;   // dias de expediente depois da última impressão
    friend bool operator==(const TExpediente&, const TExpediente&) = default;
};
// Segunda a sexta das 8h às 18h, sábado das 8h às 12h, um dia de pós-processamento.
TExpediente ExpedientePadrao();
QString NomeDiaSemana(int dia); // 0 = "segunda-feira"
// O primeiro problema do expediente, numa frase para a loja; vazio quando dá para agendar.
QString ValidarExpediente(const TExpediente& e);

// Um trabalho na fila: as horas de um item (as de impressão vezes a quantidade) numa impressora.
struct TTrabalho {
    int DocumentoId = 0;
    int Item = 0;         // a posição do item no documento
    int ImpressoraId = 0; // 0: sem impressora
    double Horas = 0;
    bool Concluido = false; // "Impressão concluída": fica fora da agenda
};

struct TImpressoraAgenda {
    int Id = 0; // 0: a faixa "Sem impressora"
    QString Nome;
    QString Modelo;
    bool Sozinha = false; // imprime sem ninguém por perto: passa do fim do expediente depois de começar
};

// O horário de um trabalho; sem início quando a agenda não pôde ser feita.
struct THorario {
    QDateTime Inicio;
    QDateTime Fim;
    bool Dividido = false; // parou no fim do expediente e continua na próxima janela
};

// O minuto em que a agenda conta `t` (dia juliano × 1440 + minuto do dia): um instante depois do minuto
// já é o minuto seguinte.
int64_t ParaMinutos(const QDateTime& t);

// As faixas com os trabalhos já na ordem da fila (índices de `trabalhos`), cada faixa com a sua
// impressora. Devolve um horário por trabalho, na mesma ordem de `trabalhos`; com `problema`
// preenchido (expediente impossível) os horários ficam vazios.
struct TFaixa {
    TImpressoraAgenda Impressora;
    std::vector<int> Trabalhos;
    QDateTime Livre; // a impressora só fica livre daqui em diante (inválido ou antes de agora: agora)
};
std::vector<THorario> Agendar(const TExpediente& e, const std::vector<TFaixa>& faixas,
                              const std::vector<TTrabalho>& trabalhos, const QDateTime& agora,
                              QString* problema = nullptr);

// Os trechos impressos de um trabalho dividido, um por janela de expediente entre o início e o fim (a
// linha do tempo desenha os trechos, não a noite parada); o não dividido é um trecho só.
std::vector<std::pair<QDateTime, QDateTime>> TrechosImpressos(const TExpediente& e, const THorario& h);

// O dia em que o pedido pode ser entregue: o fim da produção mais os dias de pós-processamento, contados
// em dias de expediente depois do dia do fim (com zero, o próprio dia).
QDate DataEntregaPossivel(const TExpediente& e, const QDateTime& fimProducao);
// O maior trecho de expediente da semana, em horas (para dizer que um trabalho não cabe).
double MaiorJanelaHoras(const TExpediente& e);
