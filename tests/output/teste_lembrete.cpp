// O lembrete pelo WhatsApp: a mensagem do modelo com o Pix copia e cola do saldo (só quando a chave Pix
// da loja está pronta), o endereço de conversa com ela, a cópia, e o lembrete registrado com a hora.
#include "core/cobrar.h"
#include "core/documento.h"
#include "output/lembrete.h"
#include "output/whatsapp.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/mercadopago_falso.h"

#include <QtTest>

namespace {

const QDateTime kAgora(QDate(2026, 6, 15), QTime(10, 0));

// Pedido pronto de 100,00 com 40,00 recebidos, entrega em 20/06/2026; o cliente com ou sem telefone.
TACobrar Pronto(const QString& telefone) {
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES ('Bruna Lima', :t)"), {telefone});
    TDocumento d = NovoDocumento(*Banco, TipoPedido);
    d.ClienteId = static_cast<int>(Banco->UltimoId());
    d.Status = StatusPronto;
    d.Embalagem = 0;
    d.DataEntrega = QDate(2026, 6, 20);
    TItemDoc i;
    i.Descricao = QStringLiteral("Peça");
    i.P = NovoParams();
    i.P.Extras = 100;
    d.Itens = {i};
    d.ValorPago = 40;
    SalvarDocumento(*Banco, d);
    for (const TACobrar& a : ListarACobrar(*Banco, kAgora.date(), 3))
        if (a.DocumentoId == d.Id) return a;
    return {};
}

} // namespace

class TesteLembrete : public QObject {
    Q_OBJECT

private slots:
    void init() {
        DefinirRelogio([] { return kAgora; });
    }
    void cleanup() { DefinirRelogio({}); }

    // Com a chave Pix, o {pix} é o copia e cola estático do saldo (o mesmo do documento); sem ela, a
    // legenda e o código saem da mensagem.
    void mensagem_com_e_sem_pix() {
        TBancoTeste b;
        const TACobrar a = Pronto(QStringLiteral("(11) 98888-7777"));
        const TConfigLembrete c = CarregarConfigLembrete(*Banco);
        const QString semPix = MensagemLembrete(*Banco, a, c, CarregarRecebimento(*Banco));
        QCOMPARE(semPix,
                 QStringLiteral("Olá, Bruna! Tudo bem?\r\n\r\nPassando para lembrar que o pedido PED-0001 "
                                "tem um saldo de R$ 60,00.\r\nVencimento: 20/06/2026\r\n\r\nQualquer dúvida, "
                                "estou à disposição!"));
        const TRecebimento r = RecebimentoPixDeTeste(false);
        TDocumento doc = CarregarDocumento(*Banco, a.DocumentoId);
        const QString comPix = MensagemLembrete(*Banco, a, c, r);
        QVERIFY2(comPix.contains(QStringLiteral("\r\n\r\nPix copia e cola:\r\n") +
                                 PixEstaticoDocumento(*Banco, doc, r, 60) + QStringLiteral("\r\n\r\n")),
                 qPrintable(comPix));
        QVERIFY(PixEstaticoDocumento(*Banco, doc, r, 60).contains(QStringLiteral("540560.00")));
    }

    // "Lembrar por WhatsApp": copia, abre a conversa com a mensagem e registra o lembrete; sem telefone,
    // o aviso de que a mensagem foi copiada, e o lembrete fica registrado também.
    void lembrar_registra() {
        TBancoTeste b;
        TGravadorSistema g;
        const TACobrar a = Pronto(QStringLiteral("(11) 98888-7777"));
        const QString mensagem = LembrarPorWhatsApp(*Banco, a);
        QCOMPARE(g.Copiados, QStringList{mensagem});
        QCOMPARE(g.Abertos, QStringList{EnderecoWhatsApp(a.Telefone, mensagem)});
        QVERIFY(g.Abertos.first().startsWith(
            QStringLiteral("https://wa.me/5511988887777?text=Ol%C3%A1%2C%20Bruna")));
        const TACobrar depois = ListarACobrar(*Banco, kAgora.date(), 3).at(0);
        QCOMPARE(depois.DocumentoId, a.DocumentoId);
        QCOMPARE(depois.Lembretes, 1);
        QCOMPARE(depois.UltimoLembrete, kAgora);

        const TACobrar semTelefone = Pronto(QString());
        LembrarPorWhatsApp(*Banco, semTelefone);
        QCOMPARE(g.Abertos.size(), 1);
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Mensagens.first().Texto, AvisoSemTelefone);
        QCOMPARE(SqlShell(b.Arquivo(),
                          QStringLiteral("SELECT group_concat(documento_id || '|' || enviado_em, ';') "
                                         "FROM lembrete")),
                 QStringLiteral("%1|2026-06-15 10:00:00;%2|2026-06-15 10:00:00")
                     .arg(a.DocumentoId)
                     .arg(semTelefone.DocumentoId));
    }
};

QTEST_GUILESS_MAIN(TesteLembrete)
#include "teste_lembrete.moc"
