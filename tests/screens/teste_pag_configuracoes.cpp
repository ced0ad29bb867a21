// Página de configurações: as regras na ordem (a primeira que falha avisa, abre a aba, põe o foco e não
// grava nada), o que as três gravações guardam, o logotipo na pasta de dados, sair sem salvar, o backup
// e a verificação manual de atualização.
#include "data/banco.h"
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "screens/avisos/aviso_atualizacao.h"
#include "screens/bloco_endereco.h"
#include "screens/configuracoes/aba_recebimentos.h"
#include "screens/configuracoes/pag_configuracoes.h"
#include "screens/frm_principal.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/servidor_http.h"
#include "tests/suporte/versao_assinada.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/rotulo.h"
#include "update/versao.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// As três linhas que a página grava, como o shell do sqlite3 as lê: "nada mudou" é isto igual.
QString Guardado(const QString& arquivo) {
    // Selecting whole rows means a change in any column of the three tables shows up. Tests take
    // this text before an action and compare it afterwards, so a partial write to just one table
    // is caught as well.
    return SqlShell(arquivo, QStringLiteral("SELECT * FROM configuracao; SELECT * FROM empresa; "
                                            "SELECT * FROM recebimento;"));
}

// Turns the field names used in the rows of regras_data into live widgets. The map is rebuilt on
// each call because the pointers belong to the page passed in. Fields of the receipts tab are
// reached through FRecebimentos. A name that is not in the map gives a null pointer, which
// Preencher checks before use.
QWidget* Campo(TPagConfiguracoes& p, const QString& nome) {
    TAbaRecebimentos& r = *p.FRecebimentos;
    const QMap<QString, QWidget*> campos = {
        {QStringLiteral("EdNome"), p.EdNome},       {QStringLiteral("EdImpostos"), p.EdImpostos},
        {QStringLiteral("EdKwh"), p.EdKwh},         {QStringLiteral("EdValidade"), p.EdValidade},
        {QStringLiteral("EdCnpj"), p.EdCnpj},       {QStringLiteral("CkPix"), r.CkPix},
        {QStringLiteral("CbPixTipo"), r.CbPixTipo}, {QStringLiteral("EdPixChave"), r.EdPixChave},
        {QStringLiteral("EdPixNome"), r.EdPixNome}, {QStringLiteral("EdSinal"), r.EdSinal},
        {QStringLiteral("RbPixAuto"), r.RbPixAuto}, {QStringLiteral("EdMpTaxa"), r.EdMpTaxa},
        {QStringLiteral("EdMpToken"), r.EdMpToken}, {QStringLiteral("EdServicoCep"), p.EdServicoCep}};
    return campos.value(nome);
}

// Returns the index of the tab whose area holds the widget, at any depth, or -1 when none does.
// The bound of 4 has to follow the number of tabs, and the indexes 0 to 3 are the ones written in
// the "aba" column of regras_data.
int AbaDe(TPagConfiguracoes& p, QWidget* w) {
    for (int i = 0; i < 4; ++i)
        if (p.Area(i)->isAncestorOf(w)) return i;
    return -1;
}

// "Campo=valor" como o usuário faria: digitando, marcando, escolhendo na lista ou clicando no rádio.
void Preencher(TPagConfiguracoes& p, const QStringList& valores) {
    // Entries are applied in list order, so a row can choose the type of Pix key before typing the
    // key itself.
    for (const QString& v : valores) {
        // The name is what comes before the first "=" and the value is all the rest, so a value
        // may itself contain "=". For example "EdImpostos=94,99" gives "EdImpostos" and "94,99",
        // while "EdNome=" gives an empty text.
        const QString nome = v.section(QLatin1Char('='), 0, 0);
        const QString texto = v.section(QLatin1Char('='), 1);
        QWidget* w = Campo(p, nome);
        // A failed check returns from this helper only. The failure is recorded under the field's
        // name, but the calling test goes on running.
        QVERIFY2(w, qPrintable(nome));
        // The tab is opened first because a widget that is not visible cannot take the keyboard
        // focus.
        p.AbrirAba(AbaDe(p, w));
        // The widget's type decides how the value is entered. A check box is ticked only by "1"
        // and cleared by any other text. A radio button is clicked whatever the value is, so a row
        // can select it but not clear it. Whatever matches none of these types is typed into.
        if (auto* ck = qobject_cast<TCheckModerno*>(w))
            ck->setChecked(texto == QLatin1String("1"));
        else if (auto* cb = qobject_cast<TComboModerno*>(w))
            cb->SelecionarTexto(texto);
        else if (auto* rb = qobject_cast<QRadioButton*>(w))
            rb->click();
        else
            Digitar(w, texto);
    }
}

// Builds a small single-colour image in memory. Tests keep the returned bytes and compare them
// with the files on disk, so they can tell an exact copy from a re-encoded or replaced one.
QByteArray Png(const QColor& cor) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return dados;
}

// Both halves are needed: the preview must have a picture and the "no logo" label must be hidden.
// isHidden is used because it tells whether the label itself was hidden, even when its tab or
// window is not on screen, where isVisible would be false in any case.
bool MostraLogo(const TPagConfiguracoes& p) {
    return !p.ImgLogo->pixmap().isNull() && p.LbLogo->isHidden();
}

// Servidor falso do arquivo de versão, com FILAVANTO_URL_ATUALIZACAO apontando para ele enquanto existir.
struct TServidorVersao {
    // As a member, the server is already built when the constructor body asks for its address, and
    // it is destroyed only after the destructor body has removed the variable.
    TServidorHttp Servidor;
    explicit TServidorVersao(const TRespostaHttp& resposta) {
        // The variable applies to the whole process, so this object has to be created before the
        // page or window that will look for a new version.
        qputenv("FILAVANTO_URL_ATUALIZACAO", Servidor.Endereco(QStringLiteral("/versao.json")).toUtf8());
        Servidor.Responder("GET", "/versao.json", resposta);
    }
    // Without this the address of a dead server would leak into the tests that run afterwards.
    ~TServidorVersao() { qunsetenv("FILAVANTO_URL_ATUALIZACAO"); }
};

} // namespace

// Each test begins with its own TBancoTeste, so no settings pass from one test to the next. The
// database is declared before the page or window and therefore outlives it, as locals are
// destroyed in reverse order. Where a TGravadorSistema is present, it stands in for the message
// boxes and file dialogs: it records what was shown and hands back the files queued in Arquivos.
class TestePagConfiguracoes : public QObject {
    Q_OBJECT

private slots:
    // Each row either saves or is refused. Refused rows use "aba" and "foco", saved rows use "sql"
    // and "esperado", and the other pair is not read. Rows with two wrong fields on different tabs
    // pin down which rule is tested first.
    void regras_data() {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("aviso"); // vazio: salva
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("sql"); // o que conferir depois de salvar
        QTest::addColumn<QString>("esperado");
        const QString semNome = QStringLiteral("Informe o nome fantasia da empresa.");
        const QString impostos = QStringLiteral("Impostos e taxas devem ser menores que 95%.");
        const QString entrada = QStringLiteral("A entrada deve ser um percentual entre 0 e 99%.");
        // Choosing the type explicitly makes the key be judged as an e-mail, instead of leaving
        // the row to depend on the type the page starts with.
        const QString comChave = QStringLiteral("CbPixTipo=E-mail");
        // The price per kWh is a valid change that lives in another table. It is there to prove
        // that the missing company name holds back that table too.
        QTest::newRow("nome vazio") << QStringList{QStringLiteral("EdNome="), QStringLiteral("EdKwh=2")}
                                    << semNome << 1 << QStringLiteral("EdNome") << QString() << QString();
        QTest::newRow("nome só de espaços") << QStringList{QStringLiteral("EdNome=   ")} << semNome << 1
                                            << QStringLiteral("EdNome") << QString() << QString();
        // Both fields are wrong here. The notice about the name, on tab 1, wins over the one about
        // taxes, on tab 0, so the rules do not follow the order of the tabs.
        QTest::newRow("nome antes dos impostos")
            << QStringList{QStringLiteral("EdImpostos=95"), QStringLiteral("EdNome=")} << semNome << 1
            << QStringLiteral("EdNome") << QString() << QString();
        // The limit is strict: 95 is refused here, and the next row shows 94,99 being accepted.
        QTest::newRow("impostos 95") << QStringList{QStringLiteral("EdImpostos=95")} << impostos << 0
                                     << QStringLiteral("EdImpostos") << QString() << QString();
        // Typed with a decimal comma and stored as a number, which the sqlite3 shell prints with a
        // point.
        QTest::newRow("impostos 94,99")
            << QStringList{QStringLiteral("EdImpostos=94,99")} << QString() << 0 << QString()
            << QStringLiteral("SELECT impostos_taxas FROM configuracao") << QStringLiteral("94.99");
        QTest::newRow("impostos antes da chave Pix")
            << QStringList{QStringLiteral("CkPix=1"), comChave, QStringLiteral("EdPixChave=sem-arroba"),
                           QStringLiteral("EdImpostos=99")}
            << impostos << 0 << QStringLiteral("EdImpostos") << QString() << QString();
        // The recipient is filled in so that the key is the only thing wrong. The notice joins a
        // fixed prefix to the reason given for that type of key.
        QTest::newRow("chave Pix inválida")
            << QStringList{QStringLiteral("CkPix=1"), comChave, QStringLiteral("EdPixChave=loja.exemplo.com"),
                           QStringLiteral("EdPixNome=Loja")}
            << QStringLiteral("Chave Pix inválida: E-mail inválido.") << 2 << QStringLiteral("EdPixChave")
            << QString() << QString();
        // The key is valid this time, and a recipient made of two spaces counts as empty.
        QTest::newRow("chave sem recebedor")
            << QStringList{QStringLiteral("CkPix=1"), comChave, QStringLiteral("EdPixChave=loja@exemplo.com"),
                           QStringLiteral("EdPixNome=  ")}
            << QStringLiteral("Informe o nome do recebedor do Pix (como aparece no banco).") << 2
            << QStringLiteral("EdPixNome") << QString() << QString();
        // Pix may be switched on without a key, and then the recipient is not demanded either.
        // quote() tells an empty text from NULL, so the expected result is the flag 1 followed by
        // a pair of quotes.
        QTest::newRow("Pix sem chave")
            << QStringList{QStringLiteral("CkPix=1"), QStringLiteral("EdPixChave="),
                           QStringLiteral("EdPixNome=")}
            << QString() << 2 << QString()
            << QStringLiteral("SELECT pix_ativo || quote(pix_chave) FROM recebimento")
            << QStringLiteral("1''");
        // With Pix off the key is not validated: "xx" is no e-mail address and is stored all the
        // same.
        QTest::newRow("chave inválida sem Pix")
            << QStringList{QStringLiteral("CkPix=0"), comChave, QStringLiteral("EdPixChave=xx")} << QString()
            << 2 << QString() << QStringLiteral("SELECT chave_pix FROM empresa") << QStringLiteral("xx");
        // This row and the next three mark the limits of the down payment: -1 and 100 are refused,
        // 0 and 99,5 are stored.
        QTest::newRow("entrada 100") << QStringList{QStringLiteral("EdSinal=100")} << entrada << 2
                                     << QStringLiteral("EdSinal") << QString() << QString();
        QTest::newRow("entrada negativa") << QStringList{QStringLiteral("EdSinal=-1")} << entrada << 2
                                          << QStringLiteral("EdSinal") << QString() << QString();
        // Zero is a valid percentage and not a missing value. The column holds a real number, so
        // the shell prints it as 0.0.
        QTest::newRow("entrada 0") << QStringList{QStringLiteral("EdSinal=0")} << QString() << 2 << QString()
                                   << QStringLiteral("SELECT sinal_pct FROM recebimento")
                                   << QStringLiteral("0.0");
        QTest::newRow("entrada 99,5")
            << QStringList{QStringLiteral("EdSinal=99,5")} << QString() << 2 << QString()
            << QStringLiteral("SELECT sinal_pct FROM recebimento") << QStringLiteral("99.5");
        QTest::newRow("taxa do Mercado Pago 50")
            << QStringList{QStringLiteral("RbPixAuto=1"), QStringLiteral("EdMpTaxa=50")}
            << QStringLiteral("Informe a taxa do Mercado Pago por Pix (ex.: 0,99%).") << 2
            << QStringLiteral("EdMpTaxa") << QString() << QString();
        QTest::newRow("serviço de CEP sem {cep}")
            << QStringList{QStringLiteral("EdServicoCep=https://viacep.com.br/ws/json/")}
            << QStringLiteral(
                   "O serviço de CEP precisa ser um endereço http:// ou https:// com {cep} no lugar do "
                   "CEP (ou fique vazio, para o ViaCEP).")
            << 3 << QStringLiteral("EdServicoCep") << QString() << QString();
        // The spaces around the address are trimmed before it is stored, and the {cep} mark is
        // kept as typed, to be replaced at each lookup. Plain http with a port number is accepted.
        QTest::newRow("outro serviço de CEP")
            << QStringList{QStringLiteral("EdServicoCep= http://127.0.0.1:9/cep/{cep} ")} << QString() << 3
            << QString() << QStringLiteral("SELECT servico_cep FROM configuracao")
            << QStringLiteral("http://127.0.0.1:9/cep/{cep}");
        QTest::newRow("automático sem token")
            << QStringList{QStringLiteral("RbPixAuto=1"), QStringLiteral("EdMpToken=")}
            << QStringLiteral("Cole o Access Token do Mercado Pago, ou escolha a confirmação manual.") << 2
            << QStringLiteral("EdMpToken") << QString() << QString();
    }
    // Fills in the fields, saves once and then follows one of two paths. A saved row is checked by
    // its own query. A refused row is checked by the notice, the open tab, the focused field and
    // the unchanged tables.
    void regras() {
        QFETCH(QStringList, valores);
        QFETCH(QString, aviso);
        QFETCH(int, aba);
        QFETCH(QString, foco);
        QFETCH(QString, sql);
        QFETCH(QString, esperado);
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        // Taken once the page exists and before any field is touched, so whatever opening the page
        // may write is not mistaken for an effect of saving.
        const QString antes = Guardado(b.Arquivo());
        Preencher(*p, valores);
        // Leaves the last tab open, so that a refusal expected on tab 0, 1 or 2 passes only if
        // saving itself changed the tab. For the rows expected on tab 3, it is the focus that
        // tells.
        p->AbrirAba(3);
        // The argument asks for the message of success. With false, as in grava_as_tres, a good
        // save is silent, but a refusal still shows its notice.
        const bool salvou = p->SalvarConfiguracoes(true);
        QCOMPARE(salvou, aviso.isEmpty());
        // Exactly one message in both cases: a refused save stops at the first broken rule instead
        // of listing them all.
        QCOMPARE(g.Mensagens.size(), 1);
        if (salvou) {
            QCOMPARE(g.Mensagens[0].Tipo, TTipoMensagem::tmInfo);
            QCOMPARE(g.Mensagens[0].Texto, QStringLiteral("Configurações salvas."));
            QCOMPARE(SqlShell(b.Arquivo(), sql), esperado);
            return;
        }
        QCOMPARE(g.Mensagens[0].Tipo, TTipoMensagem::tmAviso);
        QCOMPARE(g.Mensagens[0].Texto, aviso);
        QCOMPARE(p->AbaAtual(), aba);
        // The page's own focusWidget is asked because it remembers the child that was given the
        // focus even when the window is not the active one.
        QCOMPARE(p->focusWidget(), Campo(*p, foco));
        QCOMPARE(Guardado(b.Arquivo()), antes);
    }

    // As três gravações: padrões (dias arredondados), empresa aparada e formatada, e o
    // recebimento com o documento do titular formatado.
    void grava_as_tres() {
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        // The numbers are chosen so that rounding shows: 1,256 becomes 1.26, 10,4 days become 10
        // and 3,6 days become 4. The last one tells rounding from simply cutting off the decimals.
        Digitar(p->EdKwh, QStringLiteral("1,256"));
        Digitar(p->EdValidade, QStringLiteral("10,4"));
        Digitar(p->EdPrazo, QStringLiteral("3,6"));
        p->CbPagamento->SelecionarTexto(QStringLiteral("Boleto"));
        p->MmTermos->setPlainText(QStringLiteral("  Linha 1\nLinha 2  "));
        p->CkArredondar->setChecked(false);
        p->EdNome->setText(QStringLiteral("  Ateliê 3D  "));
        p->EdTelefone->setText(QStringLiteral("48 99999-0000"));
        p->EdWhats->setText(QStringLiteral("(48)3333-4444"));
        p->Endereco()->EdCidade->setText(QStringLiteral(" Joinville "));
        // Lower case on purpose: the list has to find the state anyway, and "SC" is what must
        // reach the table.
        p->Endereco()->CbUf->SelecionarTexto(QStringLiteral("sc"));
        p->FRecebimentos->EdTedDoc->setText(QStringLiteral("12345678909"));
        QVERIFY(p->SalvarConfiguracoes(false));
        QVERIFY(g.Mensagens.isEmpty());
        const TConfig c = b->Config();
        QCOMPARE(c.CustoKwh, 1.26);
        QCOMPARE(c.ValidadeDias, 10);
        QCOMPARE(c.PrazoDias, 4);
        QCOMPARE(c.FormaPagamento, QStringLiteral("Boleto"));
        // The terms keep their outer spaces and line break, unlike the company name and the city,
        // which are trimmed.
        QCOMPARE(c.Termos, QStringLiteral("  Linha 1\nLinha 2  "));
        QCOMPARE(c.Arredondar, false);
        QCOMPARE(
            SqlShell(b.Arquivo(),
                     QStringLiteral("SELECT nome_fantasia || '|' || telefone || '|' || whatsapp || '|' || "
                                    "cidade || '|' || uf FROM empresa")),
            QStringLiteral("Ateliê 3D|(48) 99999-0000|(48) 3333-4444|Joinville|SC"));
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT ted_documento FROM recebimento")),
                 QStringLiteral("123.456.789-09"));
        // o titular da conta passa pela mesma regra do CPF/CNPJ
        p->FRecebimentos->EdTedDoc->setText(QStringLiteral("12.abc.345/01de-34"));
        // The last check digit is wrong: cnpj_data accepts the same number ending in 35. The save
        // must fail and leave the formatted CPF of the previous save in place.
        QVERIFY(!p->SalvarConfiguracoes(false));
        QCOMPARE(g.Mensagens.last().Texto,
                 QStringLiteral("CNPJ inválido: confira os caracteres e os dígitos verificadores."));
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT ted_documento FROM recebimento")),
                 QStringLiteral("123.456.789-09"));
    }

    // Os memos da página (termos, instruções do boleto) na letra dos campos, do tamanho dos edits.
    // O CEP da loja, como o do cliente: consultado no serviço e só o vazio preenchido.
    void empresa_cep() {
        TBancoTeste b;
        TServidorHttp servidor;
        // The reply is registered under the eight digits alone, so the lookup has to strip the
        // hyphen that the field displays.
        servidor.Responder(
            "GET", "/ws/88010000/json/",
            TRespostaHttp::Json("{\"logradouro\": \"Rua Felipe Schmidt\", \"bairro\": \"Centro\", "
                                "\"localidade\": \"Florianópolis\", \"uf\": \"SC\"}"));
        TConfig cfg = b->Config();
        cfg.ServicoCep = servidor.Endereco(QStringLiteral("/ws/{cep}/json/"));
        // Saved before the page is created, so the page already finds the test server as its
        // postcode service.
        b->SalvarConfig(cfg);
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        p->AbrirAba(1);
        TBlocoEndereco& e = *p->Endereco();
        // Filled in before the lookup, and different from the "Centro" that the service returns,
        // to show that the reply does not overwrite what the user wrote.
        e.EdBairro->setText(QStringLiteral("Trindade"));
        QTest::keyClicks(e.EdCep, QStringLiteral("88010000"));
        QCOMPARE(e.EdCep->text(), QStringLiteral("88010-000"));
        // The reply arrives later, through the event loop. The city starts the wait, and once it
        // is there the remaining fields can be compared directly.
        QTRY_COMPARE_WITH_TIMEOUT(e.EdCidade->text(), QStringLiteral("Florianópolis"), 3000);
        QCOMPARE(e.EdRua->text(), QStringLiteral("Rua Felipe Schmidt"));
        QCOMPARE(e.EdBairro->text(), QStringLiteral("Trindade"));
        QCOMPARE(e.CbUf->currentText(), QStringLiteral("SC"));
    }

    void memos_na_letra_dos_campos() {
        TBancoTeste b;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        // The search goes through all descendants, so memos on any tab are found without being
        // named here.
        const auto memos = p->findChildren<QPlainTextEdit*>();
        QVERIFY(memos.contains(p->MmTermos));
        // At least two are required, otherwise the test could pass having looked at the terms
        // alone.
        QVERIFY(memos.size() >= 2);
        for (QPlainTextEdit* m : memos)
            for (const QFont& f : {m->font(), m->document()->defaultFont()}) {
                // A text editor has a font on the widget and another as the default of its
                // document, so both are checked. QFontInfo gives the family really in use after
                // font matching, where the font itself would only repeat the name requested.
                QCOMPARE(QFontInfo(f).family(), FonteTexto());
                QCOMPARE(f.pointSizeF(), p->EdKwh->font().pointSizeF());
            }
    }

    // O número da empresa passa pela mesma regra do cliente: recusado, nada é gravado e o aviso diz por quê.
    void cnpj_data() {
        // A refused row leaves "guardado" empty because the company has no number stored
        // beforehand. An accepted row leaves "aviso" empty, and that is what tells the test that
        // the save should succeed.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("14 dígitos") << QStringLiteral("12345678000195")
                                    << QStringLiteral("12.345.678/0001-95") << QString();
        // Outer spaces are dropped, letters go to upper case and the punctuation is laid out
        // again.
        QTest::newRow("com letras, minúsculo")
            << QStringLiteral(" 12.abc.345/01de-35 ") << QStringLiteral("12.ABC.345/01DE-35") << QString();
        // The same field also takes a CPF: spaces between the groups are ignored, and the eleven
        // digits left get the CPF mask.
        QTest::newRow("CPF") << QStringLiteral("123 456 789 09") << QStringLiteral("123.456.789-09")
                             << QString();
        // Without punctuation this leaves 2 + 3 + 3 + 4 + 1 = 13 characters, neither the 11 of a
        // CPF nor the 14 of a CNPJ, so the notice is about the length and not the check digits.
        QTest::newRow("13 caracteres") << QStringLiteral("  12.345.678/0001-9 ") << QString()
                                       << QStringLiteral("CPF deve ter 11 dígitos e CNPJ 14 caracteres.");
        // Differs from the accepted number above only in its last digit, 34 instead of 35.
        QTest::newRow("verificador errado")
            << QStringLiteral("12.ABC.345/01DE-34") << QString()
            << QStringLiteral("CNPJ inválido: confira os caracteres e os dígitos verificadores.");
    }
    void cnpj() {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QFETCH(QString, aviso);
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        p->EdCnpj->setText(digitado);
        QCOMPARE(p->SalvarConfiguracoes(false), aviso.isEmpty());
        // COALESCE turns NULL into an empty text, so a column that was never filled matches the
        // empty "guardado" of the refused rows.
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COALESCE(cnpj, '') FROM empresa")), guardado);
        if (aviso.isEmpty()) {
            QCOMPARE(p->EdCnpj->text(), guardado); // a página mostra o que ficou guardado
        } else {
            QVERIFY(!g.Mensagens.isEmpty());
            QCOMPARE(g.Mensagens.last().Texto, aviso);
            // hasFocus also depends on the window being active and shown, so the focus is demanded
            // only while the page is visible.
            QVERIFY(p->EdCnpj->hasFocus() || !p->isVisible());
        }
    }

    // Sair da página e voltar (pelo menu da janela) descarta o que não foi salvo, também um logotipo
    // escolhido: o arquivo do logotipo guardado continua o mesmo.
    void sair_descarta() {
        TBancoTeste b;
        TGravadorSistema g;
        const QByteArray azul = Png(Qt::blue);
        const QString logo = PastaDados() + QStringLiteral("/logo.png");
        GravarArquivo(logo, azul);
        // The stored logo is set up before the window is built, so the page starts from a saved
        // state that already has a picture.
        b->Exec(QStringLiteral("UPDATE empresa SET logo = :l"), {logo});
        TFrmPrincipal janela;
        janela.AbrirPagina(QStringLiteral("configuracoes"));
        auto* p = qobject_cast<TPagConfiguracoes*>(janela.Pagina(QStringLiteral("configuracoes")));
        QVERIFY(p);
        const QString nome = p->EdNome->text();
        const QString antes = Guardado(b.Arquivo());
        p->EdNome->setText(QStringLiteral("Outro nome"));
        p->EdKwh->setText(QStringLiteral("9,99"));
        p->MmTermos->setPlainText(QStringLiteral("termos novos"));
        // The box is inverted rather than set to a fixed value, so the edit is a real change
        // whatever the initial state was.
        const bool pix = p->FRecebimentos->CkPix->isChecked();
        p->FRecebimentos->CkPix->setChecked(!pix);
        const QString vermelho = b.Ambiente().Caminho(QStringLiteral("vermelho.png"));
        GravarArquivo(vermelho, Png(Qt::red));
        g.Arquivos = {vermelho};
        p->SelecionarLogo();
        // The chosen image waits under a separate name. That is what makes it possible to discard
        // the choice without having touched logo.png.
        QCOMPARE(p->Logo(), PastaDados() + QStringLiteral("/logo-novo.png"));

        // The same page pointer is used after coming back: the window keeps the page alive, so the
        // old values return because the page reloads them and not because a new one was built.
        janela.AbrirPagina(QStringLiteral("dashboard"));
        janela.AbrirPagina(QStringLiteral("configuracoes"));
        QCOMPARE(p->EdNome->text(), nome);
        QCOMPARE(p->EdKwh->Valor(), b->Config().CustoKwh);
        QCOMPARE(p->MmTermos->toPlainText(), b->Config().Termos);
        QCOMPARE(p->FRecebimentos->CkPix->isChecked(), pix);
        QCOMPARE(p->Logo(), logo);
        QCOMPARE(LerArquivo(logo), azul);
        QCOMPARE(Guardado(b.Arquivo()), antes);
    }

    // O logotipo escolhido é copiado para a pasta de dados e só vira "logo.png" ao salvar; escolher a
    // própria cópia não a copia sobre si mesma (o que a apagaria); um arquivo que não é imagem é
    // recusado e um logotipo guardado que não abre deixa o "Nenhum logotipo".
    void logotipo() {
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        QVERIFY(!MostraLogo(*p));
        const QByteArray verde = Png(Qt::green);
        // A subfolder and an upper-case extension, neither of which may show in the final name,
        // which is logo.png.
        const QString origem = b.Ambiente().Caminho(QStringLiteral("imagens/Marca.PNG"));
        GravarArquivo(origem, verde);
        g.Arquivos = {origem};
        p->SelecionarLogo();
        QCOMPARE(g.Escolhas.size(), 1);
        QCOMPARE(g.Escolhas[0].Titulo, QStringLiteral("Selecionar logotipo"));
        QVERIFY(!g.Escolhas[0].Salvar);
        QVERIFY(MostraLogo(*p));
        // The picture is already on screen, but the table still has no logo: choosing only
        // prepares the file, and saving records it.
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT quote(logo) FROM empresa")),
                 QStringLiteral("NULL"));
        QVERIFY(p->SalvarConfiguracoes(false));
        const QString logo = PastaDados() + QStringLiteral("/logo.png");
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT logo FROM empresa")), logo);
        QCOMPARE(LerArquivo(logo), verde);
        QCOMPARE(LerArquivo(origem), verde);
        // After saving only the final file is left, so the waiting copy was moved into place and
        // not left behind.
        QCOMPARE(QDir(PastaDados()).entryList({QStringLiteral("logo*")}, QDir::Files),
                 QStringList{QStringLiteral("logo.png")});

        // a cópia guardada, escolhida de novo (por outro caminho até ela)
        g.Arquivos = {PastaDados() + QStringLiteral("/../") + QDir(PastaDados()).dirName() +
                      QStringLiteral("/logo.png")};
        // The path goes out of the data folder and back in, so its text differs from the stored
        // one although the file is the same. Comparing the two as plain text would miss that.
        p->SelecionarLogo();
        QCOMPARE(p->Logo(), logo);
        QCOMPARE(LerArquivo(logo), verde);
        QVERIFY(MostraLogo(*p));

        // um texto com nome de imagem: aviso, e fica o logotipo de antes
        const QString falsa = b.Ambiente().Caminho(QStringLiteral("falsa.png"));
        GravarArquivo(falsa, "não sou um PNG");
        g.Arquivos = {falsa};
        p->SelecionarLogo();
        // This is the first message of the whole test, so the earlier choices and the save raised
        // no notice.
        QCOMPARE(g.Mensagens.size(), 1);
        QVERIFY2(g.Mensagens[0].Texto.startsWith(QStringLiteral("Não foi possível abrir a imagem escolhida")),
                 qPrintable(g.Mensagens[0].Texto));
        QCOMPARE(p->Logo(), logo);
        QVERIFY(!QFile::exists(PastaDados() + QStringLiteral("/logo-novo.png")));

        // o arquivo guardado estragou: a prévia fica no "Nenhum logotipo"
        GravarArquivo(logo, verde.left(30));
        // Thirty bytes end inside the PNG header, so the picture cannot be decoded. The page keeps
        // the stored path even so and only leaves the preview empty.
        p->Atualizar();
        QCOMPARE(p->Logo(), logo);
        QVERIFY(!MostraLogo(*p));
        QVERIFY(!p->LbLogo->isHidden());

        // Removing also needs a save to take effect, and it stores an empty text rather than the
        // NULL of a company that never had a logo.
        p->RemoverLogo();
        QVERIFY(p->SalvarConfiguracoes(false));
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT quote(logo) FROM empresa")),
                 QStringLiteral("''"));
    }

    // Um logotipo grande pesaria em cada página: acima de 2 MB é recusado; mais largo que 600 px, vai
    // reduzido a 600 px, em PNG.
    void logotipo_limitado() {
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        QImage largo(1800, 300, QImage::Format_RGB32);
        largo.fill(Qt::red);
        const QString largoBmp = b.Ambiente().Caminho(QStringLiteral("largo.bmp"));
        QVERIFY(largo.save(largoBmp, "BMP"));
        // Guards the premise: at 3 bytes a pixel, 1800 x 300 is about 1.62 million bytes, below
        // the limit of 2,097,152. A larger file would be refused and the reduction never
        // exercised.
        QVERIFY(QFileInfo(largoBmp).size() < 2 * 1024 * 1024);
        g.Arquivos = {largoBmp};
        p->SelecionarLogo();
        QVERIFY2(g.Mensagens.isEmpty(), qPrintable(g.Mensagens.value(0).Texto));
        QCOMPARE(p->Logo(), PastaDados() + QStringLiteral("/logo-novo.png"));
        const QImage guardado(p->Logo());
        // The width drops from 1800 to 600, a third, and the height follows from 300 to 100, so
        // the proportions are kept.
        QCOMPARE(guardado.size(), QSize(600, 100));

        // acima de 2 MB: recusado antes de abrir a imagem, e fica o de antes
        QImage enorme(1000, 1000, QImage::Format_RGB32);
        enorme.fill(Qt::blue);
        const QString bmp = b.Ambiente().Caminho(QStringLiteral("enorme.bmp"));
        QVERIFY(enorme.save(bmp, "BMP"));
        // 1000 x 1000 pixels at 3 bytes each make about 3 million bytes. The width is above 600
        // too, so the size of the file has to be judged before any reduction.
        QVERIFY(QFileInfo(bmp).size() > 2 * 1024 * 1024);
        g.Arquivos = {bmp};
        p->SelecionarLogo();
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Mensagens[0].Texto,
                 QStringLiteral("O logotipo pode ter no máximo 2 MB. Escolha uma imagem menor."));
        // The image accepted earlier is still the current choice, and the next check shows that
        // nothing was copied under the refused file's extension.
        QCOMPARE(p->Logo(), PastaDados() + QStringLiteral("/logo-novo.png"));
        QVERIFY(!QFile::exists(PastaDados() + QStringLiteral("/logo-novo.bmp")));
    }

    // "Fazer backup agora": nome proposto com a data de hoje, a cópia por cima de um arquivo que já
    // existe numa pasta com apóstrofo (o caminho vai como parâmetro), sem sobras, e a falha com o motivo.
    void backup() {
        TBancoTeste b;
        TGravadorSistema g;
        // A fixed clock makes the proposed name predictable: 5 March 2026 becomes "2026-03-05",
        // with zeros filling the month and the day.
        DefinirRelogio([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); });
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        const QString pasta = b.Ambiente().Caminho(QStringLiteral("Cópias d'Ávila"));
        // The apostrophe and the SQL text in the name would break or alter a statement that had
        // the path pasted into it.
        const QString destino = pasta + QStringLiteral("/loja'; DROP TABLE cliente; --.db");
        // The old content is not a database, so the backup has to replace the file as a whole.
        GravarArquivo(destino, "backup antigo");
        g.Arquivos = {destino};
        p->FazerBackupAgora();
        // The real clock comes back before the comparisons, since a failed one leaves the test at
        // once and would keep the date frozen for the tests that follow.
        DefinirRelogio({});
        QCOMPARE(g.Escolhas.size(), 1);
        QVERIFY(g.Escolhas[0].Salvar);
        QCOMPARE(g.Escolhas[0].Filtro, QStringLiteral("Backup do Filavanto (*.db)"));
        QCOMPARE(g.Escolhas[0].Sufixo, QStringLiteral("db"));
        QCOMPARE(QFileInfo(g.Escolhas[0].Proposto).fileName(),
                 QStringLiteral("Filavanto-backup-2026-03-05.db"));
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Mensagens[0].Tipo, TTipoMensagem::tmInfo);
        QCOMPARE(g.Mensagens[0].Texto, QStringLiteral("Backup criado em:\n") + destino);
        // The dumps list the tables and rows as SQL text, so they compare the content and ignore
        // differences in how the two files are laid out.
        QCOMPARE(SqlShell(destino, QStringLiteral(".dump")), SqlShell(b.Arquivo(), QStringLiteral(".dump")));
        // Hidden files are included so that a temporary file left next to the backup would be
        // noticed.
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(destino).fileName()});
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COUNT(*) FROM empresa")), QStringLiteral("1"));

        // desistiu na janela: nada
        p->FazerBackupAgora();
        // The only queued path was used up by the first backup, so this second call behaves like a
        // cancelled dialog: no success message and no error.
        QCOMPARE(g.Mensagens.size(), 1);

        // onde não dá para gravar: o erro com o motivo, e o programa segue
        g.Arquivos = {destino + QStringLiteral("/dentro-de-um-arquivo.db")};
        // The target treats an ordinary file as if it were a folder, which fails on any system
        // without depending on permissions.
        p->FazerBackupAgora();
        QCOMPARE(g.Mensagens.size(), 2);
        QCOMPARE(g.Mensagens[1].Tipo, TTipoMensagem::tmErro);
        QVERIFY2(g.Mensagens[1].Texto.startsWith(QStringLiteral("Não foi possível gravar o backup em ")),
                 qPrintable(g.Mensagens[1].Texto));
        // The failed attempt leaves the good backup, the very file used as a folder, intact.
        QCOMPARE(SqlShell(destino, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    // Three outcomes: the server offers the running version, a much higher one, or an error. For
    // the error, "mensagem" is only the start of the text, since the reason follows after the
    // blank line.
    void atualizacao_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("tipo"); // -1: nenhuma mensagem, o aviso da janela
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("em dia")
            << 200 << VersaoAtual() << int(TTipoMensagem::tmInfo)
            << QStringLiteral("Você já está usando a versão mais recente (%1).").arg(VersaoAtual());
        QTest::newRow("nova") << 200 << QStringLiteral("99.0") << -1 << QString();
        QTest::newRow("falha") << 500 << QString() << int(TTipoMensagem::tmAviso)
                               << QStringLiteral("Não foi possível verificar atualizações agora. Confira sua "
                                                 "conexão com a internet.\n\n");
    }
    // Pela janela de verdade: a versão nova vira o aviso de atualização da janela, sem caixa.
    void atualizacao() {
        QFETCH(int, status);
        QFETCH(QString, versao);
        QFETCH(int, tipo);
        QFETCH(QString, mensagem);
        TBancoTeste b;
        TGravadorSistema g;
        // The checksum is 64 hexadecimal characters, the length of a SHA-256, so the manifest is
        // well formed. Nothing is downloaded here, so it does not need to match a real file.
        const QByteArray manifesto = "{\"versao\":\"" + versao.toUtf8() +
                                     "\",\"url\":\"https://exemplo.com/setup.exe\",\"sha256\":\"" +
                                     QByteArray(64, 'a') + "\"}";
        TRespostaHttp resposta = TRespostaHttp::Json(AssinarVersao(manifesto), status);
        // The delay keeps the request pending long enough for the busy state of the button to be
        // seen.
        resposta.AtrasoMs = 200;
        TServidorVersao servidor(resposta);
        // One hour each, 3,600,000 ms, so that no background check of the window falls within the
        // test and adds to the single request counted below.
        IntervalosFundo() = {3600 * 1000, 3600 * 1000, 3600 * 1000}; // só a verificação da página
        TFrmPrincipal janela;
        // Restored as soon as the window is built, so the long intervals do not carry over to
        // later tests.
        IntervalosFundo() = {};
        janela.AbrirPagina(QStringLiteral("configuracoes"));
        auto* p = qobject_cast<TPagConfiguracoes*>(janela.Pagina(QStringLiteral("configuracoes")));
        QVERIFY(p);
        p->VerificarAtualizacoes();
        // While the request is pending the button shows the progress and is disabled, so a second
        // click cannot start another check.
        QCOMPARE(p->BtAtualizacao->Caption(), QStringLiteral("Verificando..."));
        QVERIFY(!p->BtAtualizacao->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(p->BtAtualizacao->isEnabled(), 10000);
        QCOMPARE(p->BtAtualizacao->Caption(), QStringLiteral("Verificar atualizações"));
        // também a falha: é a resposta do servidor, não um pedido que nem chegou lá
        const QList<TRequisicaoHttp> pedidos = servidor.Servidor.Requisicoes();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().Caminho, QByteArray("/versao.json"));
        if (tipo < 0) {
            QVERIFY(g.Mensagens.isEmpty());
            QVERIFY(janela.AvisoAtualizacao());
            QVERIFY(!janela.AvisoAtualizacao()->isHidden());
            QCOMPARE(janela.AvisoAtualizacao()->Info().Versao, versao);
            return;
        }
        // Being up to date, or failing, is answered by one message box and leaves the window
        // without the update notice: the two ways of answering exclude each other.
        QVERIFY(!janela.AvisoAtualizacao());
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(int(g.Mensagens[0].Tipo), tipo);
        QVERIFY2(g.Mensagens[0].Texto.startsWith(mensagem), qPrintable(g.Mensagens[0].Texto));
        if (status != 200) QVERIFY(g.Mensagens[0].Texto.size() > mensagem.size()); // com o motivo
    }

    // A resposta que chega com a página já desfeita (a janela fechou) não faz nada.
    void atualizacao_depois_de_fechar() {
        TBancoTeste b;
        TGravadorSistema g;
        TRespostaHttp resposta = TRespostaHttp::Texto(500, "fora do ar");
        // The answer takes 300 ms, which leaves time to destroy the page while the request is
        // still open.
        resposta.AtrasoMs = 300;
        TServidorVersao servidor(resposta);
        auto p = PaginaAtiva<TPagConfiguracoes>();
        QVERIFY(p);
        p->VerificarAtualizacoes();
        p.reset();
        // Confirms that the request did reach the server. Without this, the absence of messages
        // could merely mean that nothing had been asked.
        QTRY_COMPARE_WITH_TIMEOUT(servidor.Servidor.Requisicoes().size(), 1, 5000);
        // The absence of a reaction can only be shown by waiting, and 800 ms is well over the 300
        // ms the answer is held back.
        QTest::qWait(800);
        QVERIFY(g.Mensagens.isEmpty());
    }
};

// Creates the application object the widgets need and runs the slots, pairing each one with its
// "_data" table where there is one. The generated file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestePagConfiguracoes)
#include "teste_pag_configuracoes.moc"
