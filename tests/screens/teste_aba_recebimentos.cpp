// Aba "Recebimentos": automático liga o Pix, parcelas e vencimento, o teste do token no Mercado Pago
// (servidor falso), quando salvar testa ou não, "Salvar e testar QR Code", o token que não abre neste
// computador, e o token nunca em claro.
#include "core/documento.h"
#include "payments/recebimento.h"
#include "platform/protecao.h"
#include "screens/configuracoes/aba_recebimentos.h"
#include "screens/configuracoes/pag_configuracoes.h"
#include "screens/pagamentos/dlg_pix.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/servidor_http.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/rotulo.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString kToken =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");
const QString kOutroToken =
    QStringLiteral("APP_USR-6543210987654321-121410-f9e8d7c6b5a4938271605f4e3d2c1b0a-1234567890");
const QByteArray kConta = R"({"id":2987654321,"nickname":"LOJA3D","email":"loja@exemplo.com"})";

// Banco, servidor falso do Mercado Pago (que responde a conta) e a página aberta na aba Recebimentos.
struct TCenario {
    TBancoTeste Banco;
    TGravadorSistema Gravador;
    TServidorHttp Mp;
    std::unique_ptr<TPagConfiguracoes> Pagina;

    TCenario() {
        qputenv("FILAVANTO_MP_API", Mp.Endereco().toUtf8());
        Mp.Responder("GET", "/users/me", TRespostaHttp::Json(kConta));
    }
    ~TCenario() {
        Pagina.reset();
        qunsetenv("FILAVANTO_MP_API");
    }
    // O recebimento guardado antes de abrir a página: Pix com chave e o Mercado Pago testado.
    void ComMercadoPago(bool ativo) {
        TRecebimento r = CarregarRecebimento(*Banco);
        r.PixAtivo = true;
        r.PixTipo = QStringLiteral("E-mail");
        r.PixChave = QStringLiteral("loja@exemplo.com");
        r.PixNome = QStringLiteral("Loja 3D");
        r.MpAtivo = ativo;
        r.MpToken = kToken;
        r.MpConta = QStringLiteral("LOJA3D");
        SalvarRecebimento(*Banco, r);
    }
    TAbaRecebimentos& Abrir() {
        Pagina = PaginaAtiva<TPagConfiguracoes>();
        Pagina->AbrirAba(2);
        return *Pagina->FRecebimentos;
    }
    int Consultas() const {
        int n = 0;
        for (const TRequisicaoHttp& q : Mp.Requisicoes())
            n += q.Caminho == "/users/me";
        return n;
    }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // Nenhum texto visível, mensagem ou byte do arquivo do banco tem o token.
    void SemTokenEmClaro(const QString& token) {
        for (const auto& m : std::as_const(Gravador.Mensagens))
            QVERIFY2(!m.Texto.contains(token), qPrintable(m.Texto));
        for (const QString& f : QStringList{Banco.Arquivo(), Banco.Arquivo() + QStringLiteral("-wal")})
            QVERIFY2(!LerArquivo(f).contains(token.toUtf8()), qPrintable(f));
        if (Pagina) QVERIFY(!Pagina->FRecebimentos->LbMpConta->text().contains(token));
    }
};

} // namespace

class TesteAbaRecebimentos : public QObject {
    Q_OBJECT

private slots:
    // "Automático" com o Pix desmarcado marca o Pix e leva ao token vazio; "Manual" desliga os campos.
    void automatico_liga_o_pix() {
        TCenario c;
        c.Banco->Exec(QStringLiteral("UPDATE recebimento SET pix_ativo = 0"));
        TAbaRecebimentos& a = c.Abrir();
        QVERIFY(!a.CkPix->isChecked());
        QVERIFY(a.RbPixManual->isChecked());
        QVERIFY(!a.EdMpToken->isEnabled() && !a.EdMpTaxa->isEnabled() && !a.BtMpTestar->isEnabled());
        QVERIFY(!a.LbMpConta->isVisible());
        // Desligados na tela também: o fundo de desligado inclusive embaixo do campo (o do token, com
        // os pontos no lugar das letras, ficava branco).
        for (TEditModerno* e : {a.EdMpToken, a.EdMpTaxa}) {
            const QImage caixa = e->Caixa()->grab().toImage();
            QCOMPARE(DeQColor(caixa.pixelColor(e->x() + 4, e->y() + e->height() / 2)), CorFundoDesabilitado);
        }
        QTest::mouseClick(a.RbPixAuto, Qt::LeftButton);
        QVERIFY(a.RbPixAuto->isChecked());
        QVERIFY(a.CkPix->isChecked());
        QVERIFY(a.EdMpToken->isEnabled() && a.EdMpTaxa->isEnabled() && a.BtMpTestar->isEnabled());
        QVERIFY(a.LbMpConta->isVisible());
        QCOMPARE(c.Pagina->focusWidget(), a.EdMpToken);
        QCOMPARE(a.EdMpToken->echoMode(), QLineEdit::Password);
        QTest::mouseClick(a.RbPixManual, Qt::LeftButton);
        QVERIFY(!a.EdMpToken->isEnabled());
        QVERIFY(a.CkPix->isChecked()); // voltar ao manual não desmarca o Pix
        QCOMPARE(c.Consultas(), 0);
    }

    void parcelas_e_vencimento_data() {
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("semJuros");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("guardado"); // parcelas|sem juros|vencimento
        QTest::newRow("sem juros acima das parcelas")
            << QStringLiteral("3") << QStringLiteral("5") << QStringLiteral("10") << QStringLiteral("3|3|10");
        QTest::newRow("tudo zero") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0")
                                   << QStringLiteral("1|1|1");
        QTest::newRow("negativos") << QStringLiteral("-2") << QStringLiteral("-1") << QStringLiteral("-5")
                                   << QStringLiteral("1|1|1");
        QTest::newRow("decimais") << QStringLiteral("4,4") << QStringLiteral("2,6") << QStringLiteral("3,5")
                                  << QStringLiteral("4|3|4");
    }
    void parcelas_e_vencimento() {
        QFETCH(QString, parcelas);
        QFETCH(QString, semJuros);
        QFETCH(QString, vencimento);
        QFETCH(QString, guardado);
        TCenario c;
        TAbaRecebimentos& a = c.Abrir();
        Digitar(a.EdCredParcelas, parcelas);
        Digitar(a.EdCredSemJuros, semJuros);
        Digitar(a.EdBolVenc, vencimento);
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Sql(QStringLiteral("SELECT credito_parcelas || '|' || credito_sem_juros || '|' || "
                                      "boleto_vencimento FROM recebimento")),
                 guardado);
    }

    // Um provedor de boleto que a lista não tem fica no primeiro item; as listas mostram o guardado.
    void listas_ao_carregar() {
        TCenario c;
        c.Banco->Exec(QStringLiteral("UPDATE recebimento SET boleto_provedor = 'Banco Imaginário', "
                                     "ted_tipo_conta = 'Poupança', pix_tipo = 'Celular'"));
        TAbaRecebimentos& a = c.Abrir();
        QCOMPARE(a.CbBolProvedor->currentText(), QStringLiteral("Meu banco (emissão manual)"));
        QCOMPARE(a.CbBolProvedor->count(), ProvedoresBoleto().size());
        QCOMPARE(a.CbTedTipo->currentText(), QStringLiteral("Poupança"));
        QCOMPARE(a.CbPixTipo->currentText(), QStringLiteral("Celular"));
    }

    void testar_conexao_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem"); // começo da mensagem
        QTest::addColumn<QString>("linha");    // LbMpConta
        QTest::addColumn<int>("consultas");
        QTest::newRow("funciona") << kOutroToken << 200
                                  << QStringLiteral(
                                         "Conexão com o Mercado Pago funcionando.\nConta: LOJA3D · "
                                         "loja@exemplo.com\n\nClique em \"Salvar alterações\" para "
                                         "começar a usar a baixa automática.")
                                  << QStringLiteral("\u2713 Conectado à conta LOJA3D · loja@exemplo.com")
                                  << 1;
        QTest::newRow("chave pública")
            << QStringLiteral("APP_USR-0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9") << 200
            << QStringLiteral("Não foi possível conectar ao Mercado Pago:\n\nIsso é a "
                              "Public Key, não o Access Token.")
            << QStringLiteral("Não conectado") << 0;
        QTest::newRow("recusado") << kOutroToken << 401
                                  << QStringLiteral(
                                         "Não foi possível conectar ao Mercado Pago:\n\nO Mercado Pago "
                                         "não aceitou a chave.")
                                  << QStringLiteral("Não conectado") << 1;
    }
    // O teste do token: a conta em verde, ou "Não conectado" em vermelho e o aviso com o motivo; a
    // falha não muda a conta nem o token testado de antes, e nada mostra o token.
    void testar_conexao() {
        QFETCH(QString, token);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        QFETCH(QString, linha);
        QFETCH(int, consultas);
        TCenario c;
        c.ComMercadoPago(true);
        if (status != 200)
            c.Mp.Responder(
                "GET", "/users/me",
                TRespostaHttp::Json("{\"message\":\"invalid token " + token.toUtf8() + "\"}", status));
        TAbaRecebimentos& a = c.Abrir();
        QCOMPARE(a.LbMpConta->text(), QStringLiteral("\u2713 Conectado à conta LOJA3D"));
        Digitar(a.EdMpToken, token);
        const bool ok = a.TestarConexao(true);
        QCOMPARE(ok, status == 200 && consultas > 0);
        QCOMPARE(c.Consultas(), consultas);
        QCOMPARE(c.Gravador.Mensagens.size(), 1);
        QVERIFY2(c.Gravador.Mensagens[0].Texto.startsWith(mensagem),
                 qPrintable(c.Gravador.Mensagens[0].Texto));
        QCOMPARE(c.Gravador.Mensagens[0].Tipo, ok ? TTipoMensagem::tmInfo : TTipoMensagem::tmAviso);
        QCOMPARE(a.LbMpConta->text(), linha);
        QCOMPARE(CorTextoDe(a.LbMpConta), ok ? CorSucesso : CorPerigo);
        QCOMPARE(a.FMpTokenTestado, ok ? token : kToken);
        QCOMPARE(a.FMpConta, ok ? QStringLiteral("LOJA3D · loja@exemplo.com") : QStringLiteral("LOJA3D"));
        if (!ok) QCOMPARE(c.Pagina->focusWidget(), a.EdMpToken);
        c.SemTokenEmClaro(token);
        c.SemTokenEmClaro(kToken);
    }

    // Quando salvar testa o token: com "Automático" e o token já testado, nenhuma consulta; trocado,
    // uma; com "Manual", nunca, e a conta só fica se o token for o testado. Um token que falha no
    // teste não é salvo.
    void salvar_testa_so_o_necessario() {
        TCenario c;
        c.ComMercadoPago(true);
        TAbaRecebimentos& a = c.Abrir();
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Consultas(), 0);
        QCOMPARE(c.Sql(QStringLiteral("SELECT mp_ativo || '|' || mp_conta FROM recebimento")),
                 QStringLiteral("1|LOJA3D"));

        // manual com o mesmo token: guarda o token e a conta
        QTest::mouseClick(a.RbPixManual, Qt::LeftButton);
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Consultas(), 0);
        QCOMPARE(c.Sql(QStringLiteral("SELECT mp_ativo || '|' || mp_conta FROM recebimento")),
                 QStringLiteral("0|LOJA3D"));
        QCOMPARE(CarregarRecebimento(*Banco).MpToken, kToken);

        // manual com outro token: guarda o token (protegido), sem testar e sem conta
        QTest::mouseClick(a.RbPixAuto, Qt::LeftButton);
        Digitar(a.EdMpToken, kOutroToken);
        QTest::mouseClick(a.RbPixManual, Qt::LeftButton);
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Consultas(), 0);
        QCOMPARE(c.Sql(QStringLiteral("SELECT mp_ativo || '|' || quote(mp_conta) FROM recebimento")),
                 QStringLiteral("0|''"));
        QCOMPARE(CarregarRecebimento(*Banco).MpToken, kOutroToken);

        // automático com esse token nunca testado: o teste roda ao salvar
        QTest::mouseClick(a.RbPixAuto, Qt::LeftButton);
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Consultas(), 1);
        QCOMPARE(c.Sql(QStringLiteral("SELECT mp_ativo || '|' || mp_conta FROM recebimento")),
                 QStringLiteral("1|LOJA3D · loja@exemplo.com"));

        // um token recusado: o aviso do teste, e nada muda no banco
        c.Mp.Responder("GET", "/users/me", TRespostaHttp::Json(R"({"message":"invalid token"})", 401));
        const QString antes = c.Sql(QStringLiteral("SELECT * FROM recebimento"));
        Digitar(a.EdMpToken, kToken + QStringLiteral("x"));
        QVERIFY(!c.Pagina->SalvarConfiguracoes(true));
        QCOMPARE(c.Consultas(), 2);
        QCOMPARE(c.Sql(QStringLiteral("SELECT * FROM recebimento")), antes);
        QVERIFY(c.Gravador.Mensagens.last().Texto.startsWith(QStringLiteral("Não foi possível conectar")));
        QCOMPARE(a.EdMpToken->text(), kToken + QStringLiteral("x")); // fica para corrigir
        c.SemTokenEmClaro(kToken);
        c.SemTokenEmClaro(kOutroToken);
    }

    // Modo de teste do Mercado Pago: só com o automático; ligado, o e-mail do usuário de teste é
    // obrigatório, e os dois ficam guardados e voltam ao abrir.
    void modo_de_teste() {
        TCenario c;
        c.ComMercadoPago(true);
        TAbaRecebimentos& a = c.Abrir();
        QVERIFY(!a.CkMpTeste->isChecked());
        QVERIFY(a.CkMpTeste->isEnabled());
        QVERIFY(!a.EdMpTesteEmail->isEnabled());
        a.CkMpTeste->setChecked(true);
        QVERIFY(a.EdMpTesteEmail->isEnabled());
        QVERIFY(!c.Pagina->SalvarConfiguracoes(true));
        QCOMPARE(c.Gravador.Mensagens.last().Texto,
                 QStringLiteral(
                     "Informe o e-mail do usuário de teste do Mercado Pago (o pagador do Pix de teste), ou "
                     "desligue o modo de teste."));
        QCOMPARE(c.Sql(QStringLiteral("SELECT mp_teste FROM recebimento")), QStringLiteral("0"));
        Digitar(a.EdMpTesteEmail, QStringLiteral("test_user_br@testuser.com"));
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Sql(QStringLiteral("SELECT mp_teste || '|' || mp_teste_email FROM recebimento")),
                 QStringLiteral("1|test_user_br@testuser.com"));
        QTest::mouseClick(a.RbPixManual, Qt::LeftButton);
        QVERIFY(!a.CkMpTeste->isEnabled() && !a.EdMpTesteEmail->isEnabled());

        c.Pagina.reset();
        TAbaRecebimentos& b = c.Abrir();
        QVERIFY(b.CkMpTeste->isChecked());
        QCOMPARE(b.EdMpTesteEmail->text(), QStringLiteral("test_user_br@testuser.com"));
    }

    // "Salvar e testar QR Code": sem Pix, avisa e não salva; com Pix e chave válida, salva e abre o Pix
    // de R$ 1,00 com o código estático da chave da loja.
    void salvar_e_testar_qr() {
        TCenario c;
        c.Banco->Exec(QStringLiteral("UPDATE recebimento SET pix_ativo = 0"));
        TAbaRecebimentos& a = c.Abrir();
        const QString antes = c.Sql(QStringLiteral("SELECT * FROM recebimento"));
        Digitar(a.EdPixNome, QStringLiteral("Loja 3D"));
        a.TestarQRCode();
        QCOMPARE(c.Gravador.Mensagens.size(), 1);
        QCOMPARE(c.Gravador.Mensagens[0].Texto,
                 QStringLiteral("Marque \"Aceitar pagamentos via Pix\" para testar."));
        QCOMPARE(c.Pagina->focusWidget(), a.CkPix);
        QCOMPARE(c.Sql(QStringLiteral("SELECT * FROM recebimento")), antes);

        a.CkPix->setChecked(true);
        a.CbPixTipo->SelecionarTexto(QStringLiteral("E-mail"));
        Digitar(a.EdPixChave, QStringLiteral("loja@exemplo.com"));
        QString valor, codigo;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TDlgPix*>(QApplication::activeModalWidget());
            QVERIFY(d);
            valor = d->EdValor->text();
            codigo = d->MmCodigo->toPlainText();
            d->reject();
        });
        a.TestarQRCode();
        QCOMPARE(c.Gravador.Mensagens.size(), 1); // salvou sem a caixa de confirmação
        QCOMPARE(
            c.Sql(QStringLiteral("SELECT pix_ativo || '|' || pix_chave || '|' || pix_nome FROM recebimento")),
            QStringLiteral("1|loja@exemplo.com|Loja 3D"));
        QCOMPARE(valor, QStringLiteral("1,00"));
        TDocumento teste;
        teste.Tipo = TipoOrcamento;
        QCOMPARE(codigo, PixEstaticoDocumento(*Banco, teste, CarregarRecebimento(*Banco), 1));
        QCOMPARE(c.Consultas(), 0);
    }

    // O token guardado não abre neste computador (a chave local sumiu): a aba pede para colá-lo de novo;
    // salvar outra coisa não o apaga; colar um novo o troca (testado); e só mexer no campo e deixá-lo
    // vazio o apaga.
    void token_que_nao_abre_aqui() {
        TCenario c;
        c.ComMercadoPago(true);
        const QString guardado = QStringLiteral("SELECT mp_token || '|' || mp_conta FROM recebimento");
        const QString antes = c.Sql(guardado);
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        TAbaRecebimentos& a = c.Abrir();
        QVERIFY(a.RbPixAuto->isChecked());
        QCOMPARE(a.EdMpToken->text(), QString());
        QCOMPARE(a.LbMpConta->text(), QStringLiteral("Cole o token de novo neste computador"));
        QCOMPARE(CorTextoDe(a.LbMpConta), CorPerigo);
        QVERIFY(a.LbMpConta->isVisible());

        Digitar(a.EdPixNome, QStringLiteral("Outro Nome"));
        a.EdMpToken->clear(); // sem mexer como o usuário: continua o guardado
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Consultas(), 0);
        QCOMPARE(c.Sql(guardado), antes);
        QCOMPARE(c.Sql(QStringLiteral("SELECT pix_nome FROM recebimento")), QStringLiteral("Outro Nome"));
        QVERIFY(!QFile::exists(ArquivoChaveLocal()));
        QCOMPARE(a.LbMpConta->text(), QStringLiteral("Cole o token de novo neste computador"));

        Digitar(a.EdMpToken, kToken);
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Consultas(), 1);
        QCOMPARE(CarregarRecebimento(*Banco).MpToken, kToken);
        QCOMPARE(a.LbMpConta->text(), QStringLiteral("\u2713 Conectado à conta LOJA3D · loja@exemplo.com"));

        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        c.Pagina->Atualizar();
        QTest::keyClicks(a.EdMpToken, QStringLiteral("x"));
        Digitar(a.EdMpToken, QString());
        QTest::mouseClick(a.RbPixManual, Qt::LeftButton);
        QVERIFY(c.Pagina->SalvarConfiguracoes(false));
        QCOMPARE(c.Sql(QStringLiteral("SELECT quote(mp_token) || mp_ativo FROM recebimento")),
                 QStringLiteral("''0"));
        c.SemTokenEmClaro(kToken);
    }
};

QTEST_MAIN(TesteAbaRecebimentos)
#include "teste_aba_recebimentos.moc"
