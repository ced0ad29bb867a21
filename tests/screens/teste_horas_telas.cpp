// As horas e as falhas nas telas: a falha recusada com o foco no campo e, gravada, o custo real no editor
// do pedido; a tarefa de intervalo zero recusada; o card da manutenção no painel só com tarefa vencendo.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/horas.h"
#include "core/manutencao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/dlg_falha.h"
#include "screens/manutencao/card_manutencao.h"
#include "screens/manutencao/dlg_tarefa.h"
#include "screens/pag_dashboard.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"
#include "ui/rotulo.h"

#include <QtTest>

#include <memory>

namespace {

const QDate kHoje(2026, 5, 4);
constexpr int kPla = 1;        // PLA Preto, 1000 g
constexpr int kImpressora = 1; // a da primeira execução

struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    int Cliente = 0;

    TLoja() {
        DefinirRelogio([] { return QDateTime(kHoje, QTime(10, 0)); });
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    ~TLoja() { DefinirRelogio({}); }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // Um vaso de 100 g e 2 h na impressora 1, o kg a R$ 110 e sem máquina: a perda é só o material.
    int Pedido() {
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        TItemDoc i;
        i.Descricao = QStringLiteral("Vaso");
        i.MaterialId = kPla;
        i.MaterialNome = QStringLiteral("PLA Preto");
        i.ImpressoraId = kImpressora;
        i.P = NovoParams();
        i.P.PesoG = 100;
        i.P.TempoH = 2;
        i.P.PrecoKg = 110;
        i.P.Extras = 39;
        i.P.MargemPct = 100;
        d.Embalagem = 0;
        d.Itens = {i};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
};

QString TentarSalvar(TDlgBase& d, TGravadorSistema& g) {
    g.Mensagens.clear();
    d.ExecutarSalvar();
    return g.Mensagens.isEmpty() ? QString() : g.Mensagens.last().Texto;
}

} // namespace

class TesteHorasTelas : public QObject {
    Q_OBJECT

private slots:
    // A falha começa com uma peça inteira; gramas ou horas negativos voltam ao campo sem gravar nada; a
    // gravada aparece no editor do pedido como custo real (orçado 50,00 → real 61,00) e lucro real.
    void falha_com_o_campo_e_o_custo_real() {
        TLoja loja;
        const int doc = loja.Pedido();
        const QString nada = loja.Sql(QStringLiteral("SELECT COUNT(*) FROM falha_impressao"));
        {
            TDlgFalha f(doc);
            QVERIFY(MostrarAtivo(f));
            QCOMPARE(f.EdGramas->Valor(), 100.0);
            QCOMPARE(f.EdHoras->Valor(), 2.0);
            QCOMPARE(f.LbCusto->text(), QStringLiteral("Custo da falha: R$ 11,00"));
            // O que sai de onde, cada parte inteira numa linha: o material e as horas na impressora do item.
            QCOMPARE(f.LbEfeitos->text().section(QStringLiteral("  \u00B7  "), 2),
                     QStringLiteral("Impressora 1 +2h").replace(QLatin1Char(' '), QChar(0x00A0)));
            Digitar(f.EdGramas, QStringLiteral("-5"));
            QCOMPARE(TentarSalvar(f, loja.Sistema),
                     QStringLiteral("Os gramas perdidos não podem ser negativos."));
            QCOMPARE(f.focusWidget(), f.EdGramas);
            Digitar(f.EdGramas, QStringLiteral("100"));
            Digitar(f.EdHoras, QStringLiteral("-1"));
            QCOMPARE(TentarSalvar(f, loja.Sistema),
                     QStringLiteral("As horas perdidas não podem ser negativas."));
            QCOMPARE(f.focusWidget(), f.EdHoras);
            QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM falha_impressao")), nada);
            Digitar(f.EdHoras, QStringLiteral("2"));
            QCOMPARE(TentarSalvar(f, loja.Sistema), QString());
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        QCOMPARE(loja.Sql(QStringLiteral(
                     "SELECT (SELECT estoque_g FROM material WHERE id = 1) || ' ' || (SELECT "
                     "horas FROM impressora WHERE id = 1) || ' ' || custo_falhas FROM documento")),
                 QStringLiteral("900.0 2.0 11.0"));
        TDlgDocumento d;
        d.Preparar(doc, {}, nullptr);
        QCOMPARE(d.LbSubtotal->text(),
                 QStringLiteral("Itens R$ 100,00  \u00B7  orçado R$ 50,00 \u2192 real R$ 61,00"));
        QCOMPARE(d.LbLucro->text(), QStringLiteral("Lucro real: R$ 39,00 (39%)"));
    }

    void tarefa_de_intervalo_zero() {
        TLoja loja;
        const QString antes = loja.Sql(QStringLiteral("SELECT COUNT(*) FROM manutencao_tarefa"));
        TDlgTarefa t(kImpressora, 0);
        QVERIFY(MostrarAtivo(t));
        Digitar(t.EdDescricao, QStringLiteral("Trocar a correia"));
        Digitar(t.EdIntervalo, QStringLiteral("0"));
        QCOMPARE(
            TentarSalvar(t, loja.Sistema),
            QStringLiteral("Informe a cada quantas horas de impressão a tarefa se repete (mais que zero)."));
        QCOMPARE(t.focusWidget(), t.EdIntervalo);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM manutencao_tarefa")), antes);
    }

    // O painel só mostra a manutenção quando alguma tarefa vence, e com ela a tarefa e a impressora.
    void manutencao_no_painel() {
        TLoja loja;
        std::unique_ptr<TPagDashboard> p(TPagina::Criar<TPagDashboard>(nullptr));
        p->resize(1110, 800);
        p->show();
        p->Atualizar();
        QVERIFY(p->FCardManutencao->isHidden());
        AjustarHoras(*loja.Banco, {kImpressora, true, 95, {}}); // os trilhos de 100 h vencem em 5 h
        p->Atualizar();
        QVERIFY(!p->FCardManutencao->isHidden());
        QCOMPARE(p->FCardManutencao->FGrade->Quantidade(), 1);
        QCOMPARE(p->FCardManutencao->FGrade->Valor(0, 1).Texto(), QStringLiteral("Vence em 5h"));
        QCOMPARE(p->FCardManutencao->Linhas().front().Impressora, QStringLiteral("Impressora 1"));
    }
};

QTEST_MAIN(TesteHorasTelas)
#include "teste_horas_telas.moc"
