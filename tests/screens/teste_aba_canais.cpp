// A aba "Canais de venda": a lista com a tabela em vigor, as tabelas datadas de um canal, a linha nova
// que cruza a faixa de outra (recusada com o foco no campo, nada gravado), a linha certa gravada, a
// tabela nova copiando a que vale e a venda direta que não pode ser desativada.
#include "core/canais.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"
#include "screens/configuracoes/aba_canais.h"
#include "screens/configuracoes/dlg_canal.h"
#include "screens/configuracoes/dlg_regra_tarifa.h"
#include "screens/configuracoes/pag_configuracoes.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/grade.h"

#include <QtTest>

#include <memory>

namespace {

struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    std::unique_ptr<TPagConfiguracoes> Pagina;

    TLoja() {
        DefinirRelogio([] { return QDateTime(QDate(2026, 11, 15), QTime(10, 0)); });
        Pagina.reset(TPagina::Criar<TPagConfiguracoes>(nullptr));
        Pagina->resize(1110, 800);
        Pagina->show();
        Pagina->Atualizar();
        Pagina->AbrirAba(4);
    }
    ~TLoja() { DefinirRelogio({}); }
    TAbaCanais& Aba() { return *Pagina->findChild<TAbaCanais*>(); }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
};

QStringList Coluna(const TGrade* g, int coluna) {
    QStringList l;
    for (int i = 0; i < g->Quantidade(); ++i)
        l << g->Valor(i, coluna).Texto();
    return l;
}

} // namespace

class TesteAbaCanais : public QObject {
    Q_OBJECT

private slots:
    void lista_e_tabelas() {
        TLoja loja;
        TAbaCanais& aba = loja.Aba();
        QCOMPARE(aba.GradeCanais->Quantidade(), 7);
        QCOMPARE(Coluna(aba.GradeCanais, 2).mid(0, 3),
                 (QStringList{QStringLiteral("sem tarifa"), QStringLiteral("01/10/2026"),
                              QStringLiteral("24/08/2026")}));
        aba.GradeCanais->SelecionarId(CanalPorNome(*Banco, QStringLiteral("Shopee")));
        QCOMPARE(aba.CbVigencia->count(), 2);
        QCOMPARE(aba.CbVigencia->currentText(), QStringLiteral("a partir de 01/10/2026 (em vigor)"));
        QCOMPARE(aba.GradeRegras->Quantidade(), 4);
        aba.CbVigencia->setCurrentIndex(1);
        QCOMPARE(aba.VigenciaSelecionada(), QDate(2026, 3, 1));
        QCOMPARE(ValorParaNumero(aba.GradeRegras->Valor(0, 5)), 4.00);
    }

    // A linha nova com uma faixa que cruza a da primeira é recusada com o foco no "Preço de" e nada
    // muda no banco; corrigida (outro componente), é gravada e aparece.
    void linha_nova() {
        TLoja loja;
        TAbaCanais& aba = loja.Aba();
        aba.GradeCanais->SelecionarId(CanalPorNome(*Banco, QStringLiteral("Shopee")));
        const QString antes = loja.Sql(QStringLiteral("SELECT COUNT(*) FROM canal_regra"));
        QString aviso;
        QWidget* foco = nullptr;
        QWidget* campoPrecoDe = nullptr;
        AoAbrirModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgRegraTarifa*>(w);
            QVERIFY(d);
            QCOMPARE(d->EdComponente->text(), QStringLiteral("Comissão"));
            Digitar(d->EdPrecoDe, QStringLiteral("50"));
            Digitar(d->EdPrecoAte, QStringLiteral("90"));
            Digitar(d->EdPercentual, QStringLiteral("5"));
            d->ExecutarSalvar();
            aviso = loja.Sistema.Mensagens.value(loja.Sistema.Mensagens.size() - 1).Texto;
            foco = d->focusWidget();
            campoPrecoDe = d->EdPrecoDe;
            QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM canal_regra")), antes);
            d->EdComponente->setText(QStringLiteral("Frete"));
            d->ExecutarSalvar();
        });
        aba.NovaLinha();
        QCOMPARE(aviso, QStringLiteral("Linha 5: a faixa cruza a da linha 1 no mesmo componente."));
        QCOMPARE(foco, campoPrecoDe);
        QCOMPARE(aba.GradeRegras->Quantidade(), 5);
        QCOMPARE(loja.Sql(QStringLiteral(
                     "SELECT componente || '|' || preco_de || '|' || preco_ate || '|' || "
                     "percentual FROM canal_regra WHERE componente = 'Frete' AND canal_id = 2")),
                 QStringLiteral("Frete|50.0|90.0|5.0"));
    }

    // "Nova tabela datada": começa com as linhas que valem na data e fica escolhida; a mesma data de
    // novo é recusada.
    void tabela_nova() {
        TLoja loja;
        TAbaCanais& aba = loja.Aba();
        aba.GradeCanais->SelecionarId(CanalPorNome(*Banco, QStringLiteral("Elo7")));
        for (int vez = 0; vez < 2; ++vez) {
            AoAbrirModal([](QWidget* w) {
                auto* d = qobject_cast<TDlgBase*>(w);
                QVERIFY(d);
                d->findChild<TDataModerna*>()->setDate(QDate(2027, 2, 1));
                d->ExecutarSalvar();
            });
            aba.NovaTabela();
        }
        QCOMPARE(loja.Sistema.Mensagens.last().Texto,
                 QStringLiteral("Já existe uma tabela deste canal com a data 01/02/2027."));
        QCOMPARE(aba.VigenciaSelecionada(), QDate(2027, 2, 1));
        QCOMPARE(aba.CbVigencia->count(), 2);
        QCOMPARE(aba.GradeRegras->Quantidade(), 1);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM canal_regra WHERE vigencia = '2027-02-01'")),
                 QStringLiteral("1"));
    }

    // A venda direta pode ser renomeada, nunca desativada.
    void venda_direta_fica_ativa() {
        TLoja loja;
        TAbaCanais& aba = loja.Aba();
        aba.GradeCanais->SelecionarId(CanalVendaDireta);
        QString aviso;
        AoAbrirModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgCanal*>(w);
            QVERIFY(d);
            d->CkAtivo->setChecked(false);
            d->ExecutarSalvar();
            aviso = loja.Sistema.Mensagens.last().Texto;
            d->CkAtivo->setChecked(true);
            d->EdNome->setText(QStringLiteral("Balcão"));
            d->ExecutarSalvar();
        });
        aba.EditarCanal();
        QCOMPARE(aviso, QStringLiteral(
                            "A venda direta é o canal de todo documento novo e não pode ser desativada."));
        QCOMPARE(aba.GradeCanais->Valor(0, 0).Texto(), QStringLiteral("Balcão"));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT nome || '|' || ativo FROM canal WHERE id = 1")),
                 QStringLiteral("Balcão|1"));
    }
};

QTEST_MAIN(TesteAbaCanais)
#include "teste_aba_canais.moc"
