#include "core/agenda.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kMinutosDia = 24 * 60;
// Quantos dias à frente se procura um expediente antes de desistir (feriados cobrindo todos os dias
// abertos de dez anos): nunca um laço sem fim.
constexpr int kLimiteDias = 3660;

int MinutoDoDia(const QTime& t) {
    return t.hour() * 60 + t.minute();
}

// O expediente em minutos, com os feriados em ordem para a busca binária.
class TCalendario {
public:
    explicit TCalendario(const TExpediente& e) {
        for (int d = 0; d < 7; ++d) {
            FAberto[d] = e.Dias[d].Aberto();
            FInicio[d] = FAberto[d] ? MinutoDoDia(e.Dias[d].Inicio) : 0;
            FFim[d] = FAberto[d] ? MinutoDoDia(e.Dias[d].Fim) : 0;
            if (FFim[d] <= FInicio[d]) FAberto[d] = false; // segundos perdidos: 08:00:30 a 08:00:50
        }
        for (const QDate& f : e.Feriados)
            if (f.isValid()) FFeriados.push_back(f.toJulianDay());
        std::sort(FFeriados.begin(), FFeriados.end());
    }

    // O dia juliano tem expediente (o dia da semana aberto e não é feriado).
    bool Trabalha(int64_t dia) const {
        return FAberto[DiaSemana(dia)] && !std::binary_search(FFeriados.begin(), FFeriados.end(), dia);
    }

    // A janela de expediente que contém `t` (a partir de `t`) ou a próxima; false sem nenhuma por perto.
    bool Janela(int64_t t, int64_t& inicio, int64_t& fim) const {
        const int64_t dia = t / kMinutosDia;
        for (int k = 0; k < kLimiteDias; ++k) {
            const int64_t d = dia + k;
            if (!Trabalha(d)) continue;
            const int s = FInicio[DiaSemana(d)], e = FFim[DiaSemana(d)];
            fim = d * kMinutosDia + e;
            if (fim <= t) continue;
            inicio = std::max(d * kMinutosDia + s, t);
            return true;
        }
        return false;
    }

private:
    // O dia juliano 0 foi uma segunda-feira.
    static int DiaSemana(int64_t dia) { return static_cast<int>(dia % 7); }

    std::array<bool, 7> FAberto{};
    std::array<int, 7> FInicio{};
    std::array<int, 7> FFim{};
    std::vector<int64_t> FFeriados;
};

QDateTime ParaData(int64_t t) {
    const int m = static_cast<int>(t % kMinutosDia);
    return QDateTime(QDate::fromJulianDay(t / kMinutosDia), QTime(m / 60, m % 60));
}

QString SemJanela() {
    return QStringLiteral("Não há expediente nos próximos dez anos (todos os dias abertos são feriados?): "
                          "confira o horário e os feriados.");
}

} // namespace

int64_t ParaMinutos(const QDateTime& t) {
    const QTime h = t.time();
    // Um segundo depois do minuto já não cabe nele: começa no seguinte.
    const int extra = (h.second() > 0 || h.msec() > 0) ? 1 : 0;
    return t.date().toJulianDay() * kMinutosDia + h.hour() * 60 + h.minute() + extra;
}

TExpediente ExpedientePadrao() {
    TExpediente e;
    for (int d = 0; d < 5; ++d)
        e.Dias[d] = {QTime(8, 0), QTime(18, 0)};
    e.Dias[5] = {QTime(8, 0), QTime(12, 0)};
    return e;
}

QString NomeDiaSemana(int dia) {
    static const char16_t* const kNomes[] = {u"segunda-feira", u"terça-feira", u"quarta-feira",
                                             u"quinta-feira",  u"sexta-feira", u"sábado",
                                             u"domingo"};
    return dia >= 0 && dia < 7 ? QString::fromUtf16(kNomes[dia]) : QString();
}

QString ValidarExpediente(const TExpediente& e) {
    bool algum = false;
    for (int d = 0; d < 7; ++d) {
        const TJanelaDia& j = e.Dias[d];
        if (j.Inicio.isValid() && j.Fim.isValid() && j.Fim < j.Inicio)
            return QStringLiteral("O expediente de %1 termina (%2) antes de começar (%3): corrija o horário.")
                .arg(NomeDiaSemana(d), j.Fim.toString(QStringLiteral("HH:mm")),
                     j.Inicio.toString(QStringLiteral("HH:mm")));
        algum = algum || j.Aberto();
    }
    if (!algum)
        return QStringLiteral(
            "Nenhum dia da semana tem expediente: defina o horário de pelo menos um dia para a "
            "fila poder ser agendada.");
    if (e.DiasPosProcessamento < 0)
        return QStringLiteral("Os dias de pós-processamento não podem ser negativos.");
    return {};
}

double MaiorJanelaHoras(const TExpediente& e) {
    int maior = 0;
    for (const TJanelaDia& j : e.Dias)
        if (j.Aberto()) maior = std::max(maior, MinutoDoDia(j.Fim) - MinutoDoDia(j.Inicio));
    return maior / 60.0;
}

std::vector<THorario> Agendar(const TExpediente& e, const std::vector<TFaixa>& faixas,
                              const std::vector<TTrabalho>& trabalhos, const QDateTime& agora,
                              QString* problema) {
    std::vector<THorario> horarios(trabalhos.size());
    QString erro = ValidarExpediente(e);
    const TCalendario cal(e);
    const int64_t inicio = ParaMinutos(agora);
    for (const TFaixa& f : faixas) {
        if (!erro.isEmpty()) break;
        int64_t t = f.Livre.isValid() ? std::max(inicio, ParaMinutos(f.Livre)) : inicio;
        for (int indice : f.Trabalhos) {
            const TTrabalho& tr = trabalhos[static_cast<size_t>(indice)];
            if (tr.Concluido) continue;
            THorario& h = horarios[static_cast<size_t>(indice)];
            int64_t resta = std::llround(std::max(0.0, tr.Horas) * 60);
            int64_t s = 0, fim = 0;
            if (!cal.Janela(t, s, fim)) {
                erro = SemJanela();
                break;
            }
            h.Inicio = ParaData(s);
            if (f.Impressora.Sozinha) {
                // Começou no expediente, vai até o fim sem ninguém por perto.
                t = s + resta;
            } else {
                // Para no fim do dia e continua na próxima janela; cada volta gasta uma janela inteira.
                t = s;
                while (true) {
                    const int64_t parte = std::min(resta, fim - t);
                    resta -= parte;
                    t += parte;
                    if (resta == 0) break;
                    h.Dividido = true;
                    if (!cal.Janela(t, s, fim)) {
                        erro = SemJanela();
                        break;
                    }
                    t = s;
                }
                if (!erro.isEmpty()) break;
            }
            h.Fim = ParaData(t);
        }
    }
    if (!erro.isEmpty()) std::fill(horarios.begin(), horarios.end(), THorario{});
    if (problema) *problema = erro;
    return horarios;
}

std::vector<std::pair<QDateTime, QDateTime>> TrechosImpressos(const TExpediente& e, const THorario& h) {
    std::vector<std::pair<QDateTime, QDateTime>> trechos;
    if (!h.Inicio.isValid() || !h.Fim.isValid()) return trechos;
    if (!h.Dividido) return {{h.Inicio, h.Fim}};
    const TCalendario cal(e);
    const int64_t fim = ParaMinutos(h.Fim);
    int64_t t = ParaMinutos(h.Inicio), s = 0, ate = 0;
    while (t < fim && cal.Janela(t, s, ate)) {
        if (s >= fim) break;
        trechos.emplace_back(ParaData(s), ParaData(std::min(ate, fim)));
        t = ate;
    }
    return trechos;
}

QDate DataEntregaPossivel(const TExpediente& e, const QDateTime& fimProducao) {
    if (!fimProducao.isValid()) return {};
    const TCalendario cal(e);
    // O fim à meia-noite em ponto é do dia anterior: a peça saiu antes de o dia começar.
    QDateTime fim = fimProducao;
    if (fim.time() == QTime(0, 0)) fim = fim.addSecs(-60);
    int64_t dia = fim.date().toJulianDay();
    int faltam = std::max(0, e.DiasPosProcessamento);
    for (int k = 0; k < kLimiteDias && faltam > 0; ++k) {
        ++dia;
        if (cal.Trabalha(dia)) --faltam;
    }
    return faltam > 0 ? QDate() : QDate::fromJulianDay(dia);
}
