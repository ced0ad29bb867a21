// O estoque nas telas: as ações do cadastro do material (o material novo gravado antes da entrada, o
// estoque e o preço do kg relidos), as recusas com o foco no campo, a pesagem mostrada antes de
// gravar, o aviso de falta no editor, no item (com os outros itens do documento) e na calculadora, o
// status pela lista de pedidos, o filamento acabando no painel e a regra do preço nas configurações.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/producao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/cadastros/dlg_material.h"
#include "screens/configuracoes/pag_configuracoes.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/dlg_item.h"
#include "screens/documentos/pag_documentos.h"
#include "screens/estoque/card_acabando.h"
#include "screens/estoque/dlg_ajuste_estoque.h"
#include "screens/estoque/dlg_entrada_filamento.h"
#include "screens/estoque/dlg_pesar_bobina.h"
#include "screens/estoque/rotulo_estoque.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/precificacao/painel_parametros.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"
#include "ui/rotulo.h"

#include <QtTest>

namespace {

const QDate kHoje(2026, 5, 4);
constexpr int kPla = 1; // PLA Preto, 1000 g

struct TLoja {
    TRelogioParado Relogio{QDateTime(kHoje, QTime(10, 0))}; // parado antes do banco nascer
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    int Cliente = 0;

    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    int Pedido(double gramas, const QString& status) {
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        TItemDoc i;
        i.Descricao = QStringLiteral("Peça");
        i.MaterialId = kPla;
        i.P = NovoParams();
        i.P.PesoG = gramas;
        i.P.Extras = 10;
        d.Itens = {i};
        SalvarDocumento(*Banco, d);
        if (status != StatusAguardando) MudarStatusDocumento(*Banco, d.Id, status);
        return d.Id;
    }
};

QString TentarSalvar(TDlgBase& d, TGravadorSistema& g) {
    g.Mensagens.clear();
    d.ExecutarSalvar();
    return g.Mensagens.isEmpty() ? QString() : g.Mensagens.last().Texto;
}

} // namespace

class TesteEstoqueTelas : public QObject {
    Q_OBJECT

private slots:
    // Num material novo, a entrada confere e grava o cadastro antes (o que falta impede a entrada);
    // depois, o estoque e o preço do kg que a compra deixou voltam ao diálogo, e o Executar devolve o
    // id mesmo cancelado (a lista tem o que atualizar).
    void entrada_num_material_novo() {
        TLoja loja;
        int aberto = 0;
        AoAbrirModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgMaterial*>(w);
            QVERIFY(d);
            QVERIFY(!d->AcaoEntrada());
            QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Informe o nome do material."));
            QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM material")), QStringLiteral("4"));
            d->EdNome->setText(QStringLiteral("PETG Verde"));
            Digitar(d->EdPreco, QStringLiteral("120"));
            AoAbrirModal(
                [&](QWidget* w2) {
                    auto* e = qobject_cast<TDlgEntradaFilamento*>(w2);
                    QVERIFY(e);
                    Digitar(e->EdGramas, QStringLiteral("1000"));
                    Digitar(e->EdPreco, QStringLiteral("90"));
                    QCOMPARE(
                        e->LbPrevia->text(),
                        QStringLiteral("Estoque: 0 g \u2192 1,00 kg   \u00B7   preço do kg: R$ 120,00 \u2192 "
                                       "R$ 90,00 (última compra)"));
                    e->ExecutarSalvar();
                },
                d);
            QVERIFY(d->AcaoEntrada());
            aberto = d->Id();
            QCOMPARE(d->windowTitle(), QStringLiteral("Editar material"));
            QCOMPARE(d->LbEstoque->text(), QStringLiteral("1,00 kg"));
            QCOMPARE(d->EdPreco->text(), QStringLiteral("90,00"));
            d->reject();
        });
        const int id = TDlgMaterial::Executar(0);
        QVERIFY(id > 0);
        QCOMPARE(id, aberto);
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT m.nome || ' ' || m.preco_kg || ' ' || m.estoque_g || ' ' || "
                                    "e.tipo || ' ' || e.gramas FROM material m JOIN estoque_movimento e ON "
                                    "e.material_id = m.id WHERE m.id = %1")
                         .arg(id)),
            QStringLiteral("PETG Verde 90.0 1000.0 compra 1000.0"));
    }

    // As recusas dos diálogos do estoque põem o foco no campo que falhou e não gravam nada.
    void recusas_com_o_campo() {
        TLoja loja;
        TDlgEntradaFilamento e(kPla);
        QVERIFY(MostrarAtivo(e));
        Digitar(e.EdGramas, QStringLiteral("0"));
        QCOMPARE(TentarSalvar(e, loja.Sistema),
                 QStringLiteral("Informe o peso do filamento da bobina, em gramas (mais que zero)."));
        QCOMPARE(e.focusWidget(), e.EdGramas);
        Digitar(e.EdGramas, QStringLiteral("1000"));
        Digitar(e.EdTara, QStringLiteral("-5"));
        QCOMPARE(TentarSalvar(e, loja.Sistema),
                 QStringLiteral("O peso do carretel vazio não pode ser negativo."));
        QCOMPARE(e.focusWidget(), e.EdTara);
        e.close();

        RegistrarEntrada(*loja.Banco, {kPla, 1000, 0, 250, kHoje, {}, {}});
        TDlgPesarBobina p(kPla);
        QVERIFY(MostrarAtivo(p));
        QVERIFY(!p.EdTara->isEnabled() || p.EdTara->Caixa()->isEnabled()); // a tara vem da bobina
        QCOMPARE(p.EdTara->Valor(), 250.0);
        Digitar(p.EdBalanca, QStringLiteral("200"));
        QCOMPARE(p.LbDiferenca->text(), QStringLiteral("O peso na balança (200 g) é menor que o do carretel "
                                                       "vazio (250 g)."));
        QCOMPARE(TentarSalvar(p, loja.Sistema),
                 QStringLiteral("O peso na balança (200 g) é menor que o do carretel vazio (250 g)."));
        QCOMPARE(p.focusWidget(), p.EdBalanca);
        // 1100 na balança: 850 de filamento, a bobina nova estava cheia (1000): 150 a menos
        Digitar(p.EdBalanca, QStringLiteral("1100"));
        QCOMPARE(p.LbDiferenca->text(), QStringLiteral("Correção de -150 g no estoque (fica 1,85 kg)"));
        QCOMPARE(TentarSalvar(p, loja.Sistema), QString());
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT tipo || ' ' || gramas FROM estoque_movimento ORDER BY id DESC "
                                    "LIMIT 1")),
            QStringLiteral("pesagem -150.0"));

        TDlgAjusteEstoque a(kPla);
        QVERIFY(MostrarAtivo(a));
        Digitar(a.EdGramas, QStringLiteral("-30"));
        QCOMPARE(TentarSalvar(a, loja.Sistema), QStringLiteral("Informe o motivo do ajuste."));
        QCOMPARE(a.focusWidget(), a.EdMotivo);
        a.CbTipo->SelecionarId(1); // impressão que falhou: sem motivo, mas só gramas positivos
        QCOMPARE(TentarSalvar(a, loja.Sistema),
                 QStringLiteral("Informe quantos gramas a impressão que falhou gastou (mais que zero)."));
        QCOMPARE(a.focusWidget(), a.EdGramas);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM estoque_movimento WHERE tipo IN ('ajuste', "
                                         "'falha')")),
                 QStringLiteral("0"));
    }

    // O editor mostra a falta do documento contando a reserva dos outros pedidos, na cor de alerta; o
    // pedido que vai ser cancelado não falta; a gravação em produção tira o filamento.
    void falta_no_editor() {
        TLoja loja;
        const int outro = loja.Pedido(700, StatusAguardando); // reserva 700 dos 1000
        const int id = loja.Pedido(480, StatusAguardando);
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QCOMPARE(d.LbEstoque->Nivel(), TNivelAviso::naFalta);
        QVERIFY2(d.LbEstoque->toolTip().startsWith(QStringLiteral("Falta 180 g de PLA Preto")),
                 qPrintable(d.LbEstoque->toolTip()));
        QCOMPARE(CorTextoDe(d.LbEstoque), CorAlerta);
        d.CbStatus->SelecionarTexto(StatusCancelado);
        QCOMPARE(d.LbEstoque->Nivel(), TNivelAviso::naEstoque);
        QCOMPARE(CorTextoDe(d.LbEstoque), CorTextoSuave);
        d.CbStatus->SelecionarTexto(StatusEmProducao);
        QVERIFY(d.SalvarSeNecessario());
        QCOMPARE(loja.Sql(QStringLiteral("SELECT estoque_g FROM material WHERE id = 1")),
                 QStringLiteral("520.0"));
        // Já tirado, não falta mais.
        QCOMPARE(d.LbEstoque->Nivel(), TNivelAviso::naEstoque);
        // O outro também entra em produção: o estoque passa de zero, aparece em vermelho e nada impede
        // a gravação.
        MudarStatusDocumento(*loja.Banco, outro, StatusEmProducao);
        d.CbStatus->SelecionarTexto(StatusPronto);
        QCOMPARE(d.LbEstoque->Nivel(), TNivelAviso::naNegativo);
        QCOMPARE(d.LbEstoque->toolTip(), QStringLiteral("PLA Preto: -180 g em estoque"));
        QCOMPARE(CorTextoDe(d.LbEstoque), CorPerigo);
        QVERIFY(d.SalvarSeNecessario());
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT status || ' ' || (SELECT estoque_g FROM material WHERE id = 1) "
                                    "FROM documento WHERE id = %1")
                         .arg(id)),
            QStringLiteral("Pronto -180.0"));
    }

    // O item conta os outros itens do documento do mesmo material: 600 g de outro item e 500 g deste
    // passam dos 1000 g.
    void falta_no_item_com_o_documento() {
        TLoja loja;
        TDocumento doc = NovoDocumento(*loja.Banco, TipoOrcamento);
        TItemDoc outro;
        outro.Descricao = QStringLiteral("Base");
        outro.MaterialId = kPla;
        outro.P = NovoParams();
        outro.P.PesoG = 600;
        doc.Itens = {outro};
        TDlgItem d;
        TItemDoc novo;
        novo.P = NovoParams();
        d.Preparar(novo, true, nullptr, 0, &doc, -1);
        d.FParams->CbMaterial->SelecionarId(kPla);
        Digitar(d.FParams->EdFalha, QStringLiteral("0")); // sem as perdas padrão da loja
        Digitar(d.FParams->EdPeso, QStringLiteral("300"));
        QCOMPARE(d.LbEstoque->Nivel(), TNivelAviso::naEstoque);
        Digitar(d.FParams->EdPeso, QStringLiteral("500"));
        QCOMPARE(d.LbEstoque->Nivel(), TNivelAviso::naFalta);
        QVERIFY(d.LbEstoque->toolTip().startsWith(QStringLiteral("Falta 100 g de PLA Preto")));
        // Sem o documento, a peça sozinha cabe.
        TDlgItem avulso;
        avulso.Preparar(novo, true);
        avulso.FParams->CbMaterial->SelecionarId(kPla);
        Digitar(avulso.FParams->EdPeso, QStringLiteral("500"));
        QCOMPARE(avulso.LbEstoque->Nivel(), TNivelAviso::naEstoque);
        QCOMPARE(avulso.LbEstoque->toolTip(), QStringLiteral("PLA Preto: 1,00 kg em estoque"));
    }

    // A calculadora: o estoque do material ao lado do peso, e a falta com as perdas.
    void falta_na_calculadora() {
        TLoja loja;
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        p->FParams->CbMaterial->SelecionarId(kPla);
        Digitar(p->FParams->EdFalha, QStringLiteral("10"));
        Digitar(p->FParams->EdPeso, QStringLiteral("900"));
        QCOMPARE(p->LbEstoque->Nivel(), TNivelAviso::naEstoque);
        Digitar(p->FParams->EdPeso, QStringLiteral("1000")); // 1100 g com as perdas
        QCOMPARE(p->LbEstoque->Nivel(), TNivelAviso::naFalta);
        QVERIFY(p->LbEstoque->toolTip().startsWith(QStringLiteral("Falta 100 g de PLA Preto")));
    }

    // O status pela lista passa pelo serviço: o pedido em produção tira o filamento, e a lista relê.
    void status_pela_lista_de_pedidos() {
        TLoja loja;
        const int id = loja.Pedido(250, StatusAguardando);
        auto p = PaginaAtiva<TPagPedidos>();
        QVERIFY(p);
        p->Grade()->SelecionarId(id);
        p->MudarStatus(StatusEmProducao);
        QCOMPARE(p->Grade()->Valor(p->Grade()->LinhaSelecionada(), 4).Texto(), StatusEmProducao);
        p->MudarStatus(StatusPronto);
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(tipo || ' ' || gramas) FROM estoque_movimento WHERE "
                                    "documento_id = %1")
                         .arg(id)),
            QStringLiteral("producao -250.0"));
    }

    // O painel lista os materiais abaixo do mínimo, com o estoque e a cobertura.
    void filamento_acabando_no_painel() {
        TLoja loja;
        TMaterialInfo m;
        QVERIFY(CarregarMaterial(*loja.Banco, kPla, m));
        m.EstoqueMinimoG = 800;
        SalvarMaterial(*loja.Banco, m);
        loja.Pedido(300, StatusEmProducao); // 700 g, 300 g em 30 dias: 70 dias
        TCardAcabando card;
        card.resize(400, 260);
        card.Atualizar();
        QCOMPARE(card.FGrade->Quantidade(), 1);
        QCOMPARE(card.FGrade->Valor(0, 0).Texto(),
                 QStringLiteral("PLA Preto \u00B7 mín. 800 g  \u00B7  dura 70 dias"));
        QCOMPARE(card.FGrade->Valor(0, 1).Texto(), QStringLiteral("700 g"));
    }

    // A regra do preço do kg nas compras é gravada pelas configurações.
    void preco_da_compra_nas_configuracoes() {
        TLoja loja;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        QCOMPARE(p->CbPrecoCompra->IdSelecionado(), 0);
        p->CbPrecoCompra->SelecionarId(1);
        QVERIFY(p->SalvarConfiguracoes(false));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT preco_media_estoque FROM configuracao")),
                 QStringLiteral("1"));
        QVERIFY(loja.Banco->Config().PrecoMedioEstoque);
    }
};

QTEST_MAIN(TesteEstoqueTelas)
#include "teste_estoque_telas.moc"
