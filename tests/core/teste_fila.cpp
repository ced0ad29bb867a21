// A fila de produção: a agenda pura contra horários feitos à mão (fim do dia, fim de semana, feriado,
// impressora que imprime sozinha, duas impressoras), o expediente impossível, a data possível com o
// pós-processamento, e sobre o banco os trabalhos dos pedidos, a ordem mudada à mão, a troca de
// impressora, a impressão concluída, os atrasados e a data de um orçamento novo.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/fila.h"
#include "core/status_documento.h"
#include "platform/erro.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Segunda-feira.
const QDate kSegunda(2027, 1, 4);

QDateTime Em(int dia, int hora, int minuto = 0) {
    return QDateTime(kSegunda.addDays(dia), QTime(hora, minuto));
}

QString Texto(const QDateTime& t) {
    return t.toString(QStringLiteral("dd HH:mm"));
}

// "A:3 B:2,5" vira os trabalhos (faixa A, 3 h; faixa B, 2,5 h), cada faixa na ordem em que aparece.
// As faixas A e B param no fim do expediente; S imprime sozinha.
std::vector<THorario> AgendarTexto(const QString& roteiro, const QDateTime& agora, const TExpediente& e,
                                   QString* problema = nullptr) {
    std::vector<TTrabalho> trabalhos;
    std::vector<TFaixa> faixas;
    for (const QString& parte : roteiro.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nome = parte.section(QLatin1Char(':'), 0, 0);
        auto f = std::find_if(faixas.begin(), faixas.end(),
                              [&](const TFaixa& x) { return x.Impressora.Nome == nome; });
        if (f == faixas.end()) {
            TFaixa nova;
            nova.Impressora.Id = static_cast<int>(faixas.size()) + 1;
            nova.Impressora.Nome = nome;
            nova.Impressora.Sozinha = nome == QStringLiteral("S");
            faixas.push_back(nova);
            f = faixas.end() - 1;
        }
        TTrabalho t;
        t.Horas = parte.section(QLatin1Char(':'), 1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        t.ImpressoraId = f->Impressora.Id;
        f->Trabalhos.push_back(static_cast<int>(trabalhos.size()));
        trabalhos.push_back(t);
    }
    return Agendar(e, faixas, trabalhos, agora, problema);
}

QStringList Horarios(const std::vector<THorario>& h) {
    QStringList r;
    for (const THorario& x : h)
        r << Texto(x.Inicio) + QStringLiteral(" - ") + Texto(x.Fim) +
                 (x.Dividido ? QStringLiteral(" *") : QString());
    return r;
}

void Relogio(const QDateTime& t) {
    DefinirRelogio([t] { return t; });
}

int NovaImpressora(const QString& nome, const QString& modelo) {
    TImpressoraInfo i;
    i.Nome = nome;
    i.Modelo = modelo;
    i.PotenciaW = 150;
    SalvarImpressora(*Banco, i);
    return i.Id;
}

struct TItemTeste {
    int Impressora;
    double Horas;
    double Quantidade = 1;
};

TItemDoc Item(const TItemTeste& x) {
    TItemDoc i;
    i.Descricao = QStringLiteral("Peça %1 h").arg(x.Horas);
    i.P = NovoParams();
    i.P.TempoH = x.Horas;
    i.P.Quantidade = x.Quantidade;
    i.P.Extras = 10;
    i.ImpressoraId = x.Impressora;
    return i;
}

TDocumento Documento(const QString& tipo, const QString& status, const QDate& entrega,
                     const std::vector<TItemTeste>& itens) {
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Bia')"));
    TDocumento d = NovoDocumento(*Banco, tipo);
    d.ClienteId = static_cast<int>(Banco->UltimoId());
    d.Status = status;
    d.DataEntrega = entrega;
    for (const TItemTeste& x : itens)
        d.Itens.push_back(Item(x));
    return d;
}

int Pedido(const QString& status, const QDate& entrega, const std::vector<TItemTeste>& itens) {
    TDocumento d = Documento(TipoPedido, status, entrega, itens);
    SalvarDocumento(*Banco, d);
    return d.Id;
}

// A faixa da impressora como "número do pedido/item início-fim", na ordem da fila.
QStringList Faixa(const TFila& f, const QString& impressora) {
    QStringList r;
    for (const TFaixaFila& x : f.Faixas) {
        if (x.Impressora.Nome != impressora) continue;
        for (int i : x.Trabalhos) {
            const TTrabalhoFila& t = f.Trabalhos[static_cast<size_t>(i)];
            r << QStringLiteral("%1/%2 %3")
                     .arg(t.Numero)
                     .arg(t.T.Item)
                     .arg(t.T.Concluido ? QStringLiteral("concluído")
                                        : Texto(t.H.Inicio) + QStringLiteral(" - ") + Texto(t.H.Fim));
        }
    }
    return r;
}

int Numero(int id) {
    return CarregarDocumento(*Banco, id).Numero;
}

} // namespace

class TesteFila : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cleanup() { DefinirRelogio({}); }

    // Segunda 04/01/2027, expediente padrão (seg–sex 8h–18h, sáb 8h–12h), feriado na terça 05 quando pedido.
    void agenda_data() {
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<bool>("feriado");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("um atrás do outro no dia")
            << QStringLiteral("A:3 A:4") << Em(0, 8) << false
            << QStringList{QStringLiteral("04 08:00 - 04 11:00"), QStringLiteral("04 11:00 - 04 15:00")};
        QTest::newRow("passa do fim do dia: para às 18h e continua às 8h")
            << QStringLiteral("A:5 A:1") << Em(0, 15) << false
            << QStringList{QStringLiteral("04 15:00 - 05 10:00 *"), QStringLiteral("05 10:00 - 05 11:00")};
        QTest::newRow("fim de semana: sábado de manhã e depois segunda")
            << QStringLiteral("A:8") << Em(4, 16) << false
            << QStringList{QStringLiteral("08 16:00 - 11 10:00 *")};
        QTest::newRow("feriado pulado") << QStringLiteral("A:3") << Em(0, 17) << true
                                        << QStringList{QStringLiteral("04 17:00 - 06 10:00 *")};
        QTest::newRow("agora fora do expediente: começa na próxima janela")
            << QStringLiteral("A:2") << Em(6, 10) << false
            << QStringList{QStringLiteral("11 08:00 - 11 10:00")};
        QTest::newRow("sozinha: passa da noite e o próximo só começa no expediente")
            << QStringLiteral("S:5 S:2") << Em(0, 16) << false
            << QStringList{QStringLiteral("04 16:00 - 04 21:00"), QStringLiteral("05 08:00 - 05 10:00")};
        QTest::newRow("sozinha: mais longo que um dia, sem dividir")
            << QStringLiteral("S:30") << Em(0, 8) << false
            << QStringList{QStringLiteral("04 08:00 - 05 14:00")};
        QTest::newRow("sozinha: depois do expediente espera o dia seguinte")
            << QStringLiteral("S:1") << Em(0, 19) << true
            << QStringList{QStringLiteral("06 08:00 - 06 09:00")};
        QTest::newRow("duas impressoras correm juntas")
            << QStringLiteral("A:6 B:2 A:6 B:2") << Em(0, 8) << false
            << QStringList{QStringLiteral("04 08:00 - 04 14:00"), QStringLiteral("04 08:00 - 04 10:00"),
                           QStringLiteral("04 14:00 - 05 10:00 *"), QStringLiteral("04 10:00 - 04 12:00")};
        QTest::newRow("fim exato às 18h fica no dia")
            << QStringLiteral("A:10 A:1") << Em(0, 8) << false
            << QStringList{QStringLiteral("04 08:00 - 04 18:00"), QStringLiteral("05 08:00 - 05 09:00")};
        QTest::newRow("meia hora e segundos de agora arredondados para o minuto seguinte")
            << QStringLiteral("A:0,5") << QDateTime(kSegunda, QTime(9, 10, 30)) << false
            << QStringList{QStringLiteral("04 09:11 - 04 09:41")};
    }
    void agenda() {
        QFETCH(QString, roteiro);
        QFETCH(QDateTime, agora);
        QFETCH(bool, feriado);
        QFETCH(QStringList, esperado);
        TExpediente e = ExpedientePadrao();
        if (feriado) e.Feriados = {kSegunda.addDays(1)};
        QString problema = QStringLiteral("x");
        QCOMPARE(Horarios(AgendarTexto(roteiro, agora, e, &problema)), esperado);
        QCOMPARE(problema, QString());
    }

    // O trabalho dividido guarda cada trecho impresso: sexta 16h–18h, sábado 8h–12h, segunda 8h–10h.
    void trechos_do_dividido() {
        const TExpediente e = ExpedientePadrao();
        const std::vector<THorario> h = AgendarTexto(QStringLiteral("A:8 A:1"), Em(4, 16), e);
        const auto texto = [&](const THorario& x) {
            QStringList r;
            for (const auto& [de, ate] : TrechosImpressos(e, x))
                r << Texto(de) + QStringLiteral(" - ") + Texto(ate);
            return r;
        };
        QCOMPARE(texto(h[0]),
                 (QStringList{QStringLiteral("08 16:00 - 08 18:00"), QStringLiteral("09 08:00 - 09 12:00"),
                              QStringLiteral("11 08:00 - 11 10:00")}));
        QCOMPARE(texto(h[1]), QStringList{QStringLiteral("11 10:00 - 11 11:00")});
    }

    // O expediente impossível vira uma frase e nenhum horário, nunca um laço sem fim.
    void expediente_impossivel_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("fim antes do início")
            << 0 << QStringLiteral("quarta-feira termina (07:00) antes de começar (09:00)");
        QTest::newRow("nenhum dia aberto") << 1 << QStringLiteral("Nenhum dia da semana tem expediente");
        QTest::newRow("todos os dias abertos feriados")
            << 2 << QStringLiteral("Não há expediente nos próximos dez anos");
    }
    void expediente_impossivel() {
        QFETCH(int, caso);
        QFETCH(QString, trecho);
        TExpediente e = ExpedientePadrao();
        if (caso == 0) e.Dias[2] = {QTime(9, 0), QTime(7, 0)};
        if (caso == 1) e.Dias = {};
        if (caso == 2) {
            e.Dias = {};
            e.Dias[0] = {QTime(8, 0), QTime(9, 0)};
            for (QDate d = kSegunda; d < kSegunda.addYears(11); d = d.addDays(7))
                e.Feriados.push_back(d);
        }
        QString problema;
        const std::vector<THorario> h = AgendarTexto(QStringLiteral("A:2 S:3"), Em(0, 8), e, &problema);
        QVERIFY2(problema.contains(trecho), qPrintable(problema));
        QVERIFY(!h[0].Inicio.isValid() && !h[1].Fim.isValid());
        QCOMPARE(DataEntregaPossivel(e, Em(0, 10)).isValid(), caso == 0);
    }

    // O fim da produção mais o pós-processamento, em dias de expediente depois do dia do fim.
    void entrega_possivel_data() {
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("segunda à tarde, 1 dia: terça") << Em(0, 15) << 1 << kSegunda.addDays(1);
        QTest::newRow("sexta, 1 dia: sábado (meio expediente conta)")
            << Em(4, 17) << 1 << kSegunda.addDays(5);
        QTest::newRow("sábado, 1 dia: segunda") << Em(5, 10) << 1 << kSegunda.addDays(7);
        QTest::newRow("sexta, 2 dias: segunda") << Em(4, 17) << 2 << kSegunda.addDays(7);
        QTest::newRow("segunda, terça feriado: quarta") << Em(0, 9) << -1 << kSegunda.addDays(2);
        QTest::newRow("sem pós-processamento: o próprio dia") << Em(2, 11) << 0 << kSegunda.addDays(2);
        QTest::newRow("meia-noite em ponto é da noite anterior") << Em(1, 0) << 1 << kSegunda.addDays(1);
    }
    void entrega_possivel() {
        QFETCH(QDateTime, fim);
        QFETCH(int, dias);
        QFETCH(QDate, esperado);
        TExpediente e = ExpedientePadrao();
        if (dias < 0) {
            e.Feriados = {kSegunda.addDays(1)};
            dias = 1;
        }
        e.DiasPosProcessamento = dias;
        QCOMPARE(DataEntregaPossivel(e, fim), esperado);
    }

    // O expediente gravado e relido; o impossível é recusado e não apaga o que estava.
    void expediente_gravado() {
        TBancoTeste banco;
        QCOMPARE(CarregarExpediente(*Banco), ExpedientePadrao());
        TExpediente e = ExpedientePadrao();
        e.Dias[6] = {QTime(9, 0), QTime(13, 30)};
        e.Dias[5] = {};
        e.Feriados = {QDate(2027, 4, 21), QDate(2026, 12, 25)};
        e.DiasPosProcessamento = 2;
        SalvarExpediente(*Banco, e);
        QCOMPARE(
            SqlShell(banco.Arquivo(),
                     QStringLiteral("SELECT dia || '=' || COALESCE(inicio, '-') || '/' || "
                                    "COALESCE(fim, '-') FROM fila_expediente WHERE dia >= 5 ORDER BY dia")),
            QStringLiteral("5=-/-\n6=09:00/13:30"));
        QCOMPARE(
            SqlShell(banco.Arquivo(), QStringLiteral("SELECT group_concat(data, ' ') FROM (SELECT data FROM "
                                                     "fila_feriado ORDER BY data)")),
            QStringLiteral("2026-12-25 2027-04-21"));
        TExpediente relido = CarregarExpediente(*Banco);
        std::sort(e.Feriados.begin(), e.Feriados.end());
        QCOMPARE(relido, e);
        TExpediente ruim = e;
        ruim.Dias[0] = {QTime(18, 0), QTime(8, 0)};
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarExpediente(*Banco, ruim));
        QCOMPARE(CarregarExpediente(*Banco), relido);
        QVERIFY(!ImprimeSozinha(*Banco, 1));
        DefinirImprimeSozinha(*Banco, 1, true);
        QVERIFY(ImprimeSozinha(*Banco, 1));
        DefinirImprimeSozinha(*Banco, 1, false);
        QVERIFY(!ImprimeSozinha(*Banco, 1));
    }

    // Os pedidos na fila: só "Aguardando" e "Em produção", horas vezes quantidade, ordem pela entrega e
    // pelo número, o item sem impressora na sua faixa, os atrasados primeiro.
    void fila_dos_pedidos() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = NovaImpressora(QStringLiteral("Alfa"), QStringLiteral("K1"));
        const int b = NovaImpressora(QStringLiteral("Beta"), QStringLiteral("K1"));
        Relogio(Em(0, 8));
        const int p1 = Pedido(StatusAguardando, kSegunda.addDays(9), {{a, 2, 3}, {b, 1}});
        const int p2 = Pedido(StatusEmProducao, kSegunda.addDays(1), {{a, 4}});
        const int p3 = Pedido(StatusAguardando, QDate(), {{0, 2}, {a, 1}});
        Pedido(StatusPronto, kSegunda, {{a, 50}});
        Pedido(StatusPosProcessamento, kSegunda, {{a, 50}});
        TDocumento orc = Documento(TipoOrcamento, StatusRascunho, kSegunda, {{a, 50}});
        SalvarDocumento(*Banco, orc);

        const TFila f = MontarFila(*Banco, Em(0, 8));
        QCOMPARE(f.Problema, QString());
        QCOMPARE(f.Faixas.size(), size_t(3));
        QCOMPARE(f.Faixas.back().Impressora.Nome, QStringLiteral("Sem impressora"));
        const int n1 = Numero(p1), n2 = Numero(p2), n3 = Numero(p3);
        // p2 entrega amanhã, p1 em 9 dias, p3 sem data por último; o item 0 de p1 é 2 h × 3.
        QCOMPARE(Faixa(f, QStringLiteral("Alfa")),
                 (QStringList{QStringLiteral("%1/0 04 08:00 - 04 12:00").arg(n2),
                              QStringLiteral("%1/0 04 12:00 - 04 18:00").arg(n1),
                              QStringLiteral("%1/1 05 08:00 - 05 09:00").arg(n3)}));
        QCOMPARE(Faixa(f, QStringLiteral("Beta")),
                 QStringList{QStringLiteral("%1/1 04 08:00 - 04 09:00").arg(n1)});
        QCOMPARE(Faixa(f, QStringLiteral("Sem impressora")),
                 QStringList{QStringLiteral("%1/0 04 08:00 - 04 10:00").arg(n3)});

        QCOMPARE(f.Pedidos.size(), size_t(3));
        // p2 termina segunda ao meio-dia, pode sair terça: no dia combinado, não atrasado.
        const TPedidoFila* x2 = f.Pedido(p2);
        QCOMPARE(x2->Possivel, kSegunda.addDays(1));
        QVERIFY(!x2->Atrasado);
        QVERIFY(f.Pedido(p3)->SemImpressora);
        QVERIFY(!f.Pedido(p1)->SemImpressora);
        QCOMPARE(f.Pedido(p1)->FimProducao, Em(0, 18));
        QCOMPARE(f.Pedido(p1)->Possivel, kSegunda.addDays(1));

        // Amanhã às 16h o pedido de entrega marcada para terça só fica pronto na quarta: atrasado, no topo.
        const TFila depois = MontarFila(*Banco, Em(1, 16));
        QCOMPARE(depois.Pedidos.front().DocumentoId, p2);
        QVERIFY(depois.Pedidos.front().Atrasado);
        QCOMPARE(depois.Pedidos.front().Possivel, kSegunda.addDays(3));
        QVERIFY(!depois.Pedido(p1)->Atrasado);
    }

    // Subir e descer fica gravado e sobrevive ao pedido regravado; a troca só para o mesmo modelo; a
    // impressão concluída sai da agenda sem mudar o pedido.
    void ordem_a_mao() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = NovaImpressora(QStringLiteral("Alfa"), QStringLiteral("K1"));
        const int b = NovaImpressora(QStringLiteral("Beta"), QStringLiteral(" k1 "));
        const int c = NovaImpressora(QStringLiteral("Gama"), QStringLiteral("X9"));
        Relogio(Em(0, 8));
        const int p1 = Pedido(StatusAguardando, kSegunda.addDays(1), {{a, 1}});
        const int p2 = Pedido(StatusAguardando, kSegunda.addDays(2), {{a, 2}});
        const int p3 = Pedido(StatusAguardando, kSegunda.addDays(3), {{a, 3}});
        const int n1 = Numero(p1), n2 = Numero(p2), n3 = Numero(p3);

        MoverTrabalho(*Banco, p3, 0, -1);
        QCOMPARE(Faixa(MontarFila(*Banco, Em(0, 8)), QStringLiteral("Alfa")),
                 (QStringList{QStringLiteral("%1/0 04 08:00 - 04 09:00").arg(n1),
                              QStringLiteral("%1/0 04 09:00 - 04 12:00").arg(n3),
                              QStringLiteral("%1/0 04 12:00 - 04 14:00").arg(n2)}));
        MoverTrabalho(*Banco, p1, 0, +1);
        MoverTrabalho(*Banco, p3, 0, -1); // já é o primeiro: nada muda
        TDocumento d = CarregarDocumento(*Banco, p2);
        d.Observacao = QStringLiteral("regravado");
        SalvarDocumento(*Banco, d);
        QCOMPARE(Faixa(MontarFila(*Banco, Em(0, 8)), QStringLiteral("Alfa")),
                 (QStringList{QStringLiteral("%1/0 04 08:00 - 04 11:00").arg(n3),
                              QStringLiteral("%1/0 04 11:00 - 04 12:00").arg(n1),
                              QStringLiteral("%1/0 04 12:00 - 04 14:00").arg(n2)}));

        QVERIFY_THROWS_EXCEPTION(EFilavanto, TrocarImpressoraTrabalho(*Banco, p2, 0, c));
        TrocarImpressoraTrabalho(*Banco, p2, 0, b);
        MarcarImpressaoConcluida(*Banco, p3, 0, true);
        const TFila f = MontarFila(*Banco, Em(0, 8));
        QCOMPARE(Faixa(f, QStringLiteral("Alfa")),
                 (QStringList{QStringLiteral("%1/0 concluído").arg(n3),
                              QStringLiteral("%1/0 04 08:00 - 04 09:00").arg(n1)}));
        QCOMPARE(Faixa(f, QStringLiteral("Beta")),
                 QStringList{QStringLiteral("%1/0 04 08:00 - 04 10:00").arg(n2)});
        // Tudo impresso: só o pós-processamento, a partir de agora.
        QCOMPARE(f.Pedido(p3)->Possivel, kSegunda.addDays(1));
        QCOMPARE(CarregarDocumento(*Banco, p3).Status, StatusAguardando);
        QVERIFY_THROWS_EXCEPTION(EFilavanto, MoverTrabalho(*Banco, p1 + 100, 0, 1));
    }

    // Um orçamento novo entra no fim da fila; a data nunca antes de hoje + o prazo de produção, e um pedido
    // já na fila não conta duas vezes.
    void entrega_de_um_documento_novo() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = NovaImpressora(QStringLiteral("Alfa"), QStringLiteral("K1"));
        Relogio(Em(0, 8));
        TConfig cfg = Banco->Config();
        cfg.PrazoDias = 0;
        Banco->SalvarConfig(cfg);
        const int p1 = Pedido(StatusAguardando, kSegunda.addDays(9), {{a, 10}});
        TDocumento orc = Documento(TipoOrcamento, StatusRascunho, QDate(), {{a, 4}});
        // Alfa ocupada até segunda 18h; o orçamento imprime terça 8h–12h e sai na quarta.
        QCOMPARE(EntregaPossivelDocumento(*Banco, orc, Em(0, 8)), kSegunda.addDays(2));
        // O próprio pedido reestimado não espera por ele mesmo: segunda 8h–18h, sai terça.
        TDocumento ped = CarregarDocumento(*Banco, p1);
        QCOMPARE(EntregaPossivelDocumento(*Banco, ped, Em(0, 8)), kSegunda.addDays(1));
        cfg.PrazoDias = 10;
        Banco->SalvarConfig(cfg);
        QCOMPARE(EntregaPossivelDocumento(*Banco, orc, Em(0, 8)), kSegunda.addDays(10));
    }
    // A estimativa agenda só o documento no fim de cada faixa, mas dá o que a fila inteira daria: a faixa
    // em que o próprio pedido já está é refeita sem ele; um pedido gravado entre duas perguntas (na mesma
    // conexão) e o minuto seguinte do relógio não ficam de fora da fila guardada.
    void estimativa_sobre_a_fila_guardada() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = NovaImpressora(QStringLiteral("Alfa"), QStringLiteral("K1"));
        const int b = NovaImpressora(QStringLiteral("Beta"), QStringLiteral("K1"));
        Relogio(Em(0, 8));
        TConfig cfg = Banco->Config();
        cfg.PrazoDias = 0;
        Banco->SalvarConfig(cfg);
        Pedido(StatusAguardando, kSegunda.addDays(1), {{a, 2}});
        const int p2 = Pedido(StatusAguardando, kSegunda.addDays(2), {{a, 3}});
        Pedido(StatusAguardando, kSegunda.addDays(3), {{a, 4}, {b, 2}});
        // Sem p2, Alfa fica livre às 14h: p2 refeito com 3 h em Alfa e 2 h em Beta (livre às 10h) sai
        // segunda às 17h, entrega terça; contando p2 duas vezes, Alfa só terminaria terça.
        TDocumento ped = CarregarDocumento(*Banco, p2);
        ped.Itens.push_back(Item({b, 2}));
        QCOMPARE(EntregaPossivelDocumento(*Banco, ped, Em(0, 8)), kSegunda.addDays(1));
        Pedido(StatusAguardando, kSegunda.addDays(1), {{a, 4}});
        QCOMPARE(EntregaPossivelDocumento(*Banco, ped, Em(0, 8)), kSegunda.addDays(2));
        QCOMPARE(Texto(MontarFila(*Banco, Em(0, 8)).Trabalhos.front().H.Inicio), QStringLiteral("04 08:00"));
        QCOMPARE(Texto(MontarFila(*Banco, Em(0, 8).addSecs(30)).Trabalhos.front().H.Inicio),
                 QStringLiteral("04 08:01"));
        // Só revenda (sem horas de impressão): o prazo de produção, sem esperar a fila.
        TDocumento revenda = Documento(TipoOrcamento, StatusRascunho, QDate(), {{a, 0}});
        QCOMPARE(EntregaPossivelDocumento(*Banco, revenda, Em(0, 8)), kSegunda);
    }

    // O começo da fila (o painel) dá aos pedidos prometidos até a data o mesmo horário da fila inteira:
    // entra o pedido de entrega mais tarde que o dono pôs na frente; os que vêm depois ficam de fora.
    void comeco_da_fila() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = NovaImpressora(QStringLiteral("Alfa"), QStringLiteral("K1"));
        const int b = NovaImpressora(QStringLiteral("Beta"), QStringLiteral("K1"));
        Relogio(Em(0, 8));
        const int p1 = Pedido(StatusAguardando, kSegunda.addDays(1), {{a, 2}});
        const int p2 = Pedido(StatusAguardando, kSegunda.addDays(5), {{a, 9}});
        const int p3 = Pedido(StatusEmProducao, kSegunda.addDays(1), {{b, 3}});
        const int p4 = Pedido(StatusAguardando, kSegunda.addDays(6), {{b, 4}});
        const int p5 = Pedido(StatusAguardando, QDate(), {{b, 1}});
        MoverTrabalho(*Banco, p2, 0, -1);
        const TFila inteira = MontarFila(*Banco, Em(0, 8));
        const TFila comeco = MontarFilaAte(*Banco, Em(0, 8), kSegunda.addDays(1));
        // p2 (9 h) primeiro em Alfa: p1 só termina terça às 9h e sai na quarta, depois do combinado.
        QVERIFY(inteira.Pedido(p1)->Atrasado);
        for (const int p : {p1, p3}) {
            QCOMPARE(comeco.Pedido(p)->Possivel, inteira.Pedido(p)->Possivel);
            QCOMPARE(comeco.Pedido(p)->Atrasado, inteira.Pedido(p)->Atrasado);
        }
        QVERIFY(!comeco.Pedido(p4));
        QVERIFY(!comeco.Pedido(p5));
        QVERIFY(inteira.Pedido(p5));
    }

    // A linha de comando com o relógio fixado: a mesma agenda, em JSON, e a hora errada é uso inválido.
    void linha_de_comando() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = NovaImpressora(QStringLiteral("Alfa"), QStringLiteral("K1"));
        const int s = NovaImpressora(QStringLiteral("Sozinha"), QStringLiteral("K1"));
        DefinirImprimeSozinha(*Banco, s, true);
        const int p1 = Pedido(StatusAguardando, kSegunda.addDays(1), {{a, 3}, {s, 4}});
        const int p2 = Pedido(StatusEmProducao, kSegunda.addDays(5), {{0, 1}});
        const auto cli = [&](QStringList args) {
            return RodarCli(QStringList{QStringLiteral("--banco"), banco.Arquivo(), QStringLiteral("fila")} +
                                args,
                            banco.Ambiente().Pasta());
        };
        const TResultadoCli r =
            cli({QStringLiteral("--agora"), QStringLiteral("2027-01-04T16:00"), QStringLiteral("--json")});
        QCOMPARE(r.Codigo, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.Saida.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("agora")).toString(), QStringLiteral("2027-01-04T16:00"));
        const QJsonArray faixas = o.value(QStringLiteral("impressoras")).toArray();
        QCOMPARE(faixas.size(), 3);
        const auto trabalho = [&](int faixa) {
            return faixas.at(faixa).toObject().value(QStringLiteral("trabalhos")).toArray().at(0).toObject();
        };
        QCOMPARE(faixas.at(0).toObject().value(QStringLiteral("impressora")).toString(),
                 QStringLiteral("Alfa"));
        QCOMPARE(trabalho(0).value(QStringLiteral("inicio")).toString(), QStringLiteral("2027-01-04T16:00"));
        QCOMPARE(trabalho(0).value(QStringLiteral("fim")).toString(), QStringLiteral("2027-01-05T09:00"));
        QCOMPARE(trabalho(0).value(QStringLiteral("dividido")).toBool(), true);
        QCOMPARE(trabalho(0).value(QStringLiteral("horas")).toDouble(), 3.0);
        QVERIFY(faixas.at(1).toObject().value(QStringLiteral("sozinha")).toBool());
        QCOMPARE(trabalho(1).value(QStringLiteral("fim")).toString(), QStringLiteral("2027-01-04T20:00"));
        QCOMPARE(trabalho(1).value(QStringLiteral("item")).toInt(), 2);
        QCOMPARE(faixas.at(2).toObject().value(QStringLiteral("impressora")).toString(),
                 QStringLiteral("Sem impressora"));
        const QJsonArray pedidos = o.value(QStringLiteral("pedidos")).toArray();
        QCOMPARE(pedidos.size(), 2);
        // O primeiro só termina terça 9h e sai na quarta, depois da terça combinada: atrasado, no topo.
        const QJsonObject x = pedidos.at(0).toObject();
        QCOMPARE(x.value(QStringLiteral("documento_id")).toInt(), p1);
        QCOMPARE(x.value(QStringLiteral("entrega_possivel")).toString(), QStringLiteral("2027-01-06"));
        QCOMPARE(x.value(QStringLiteral("entrega_prometida")).toString(), QStringLiteral("2027-01-05"));
        QVERIFY(x.value(QStringLiteral("atrasado")).toBool());
        const QJsonObject y = pedidos.at(1).toObject();
        QCOMPARE(y.value(QStringLiteral("documento_id")).toInt(), p2);
        QVERIFY(y.value(QStringLiteral("sem_impressora")).toBool());
        QVERIFY(!y.value(QStringLiteral("atrasado")).toBool());
        // A mesma hora, a mesma saída.
        QCOMPARE(
            cli({QStringLiteral("--agora"), QStringLiteral("2027-01-04T16:00"), QStringLiteral("--json")})
                .Saida,
            r.Saida);
        const TResultadoCli texto = cli({QStringLiteral("--agora"), QStringLiteral("2027-01-04T16:00")});
        QCOMPARE(texto.Codigo, 0);
        QVERIFY2(texto.Saida.contains(QStringLiteral("ATRASADO")), qPrintable(texto.Saida));
        const TResultadoCli ruim = cli({QStringLiteral("--agora"), QStringLiteral("04/01/2027")});
        QCOMPARE(ruim.Codigo, 2);
        QVERIFY2(ruim.Erro.contains(QStringLiteral("AAAA-MM-DDTHH:MM")), qPrintable(ruim.Erro));
    }
};

QTEST_GUILESS_MAIN(TesteFila)
#include "teste_fila.moc"
