/*
 * Checks how the shop's payment settings are saved, loaded and turned into Pix codes, fees and
 * texts. The database tests declare a TBancoTeste first, change a TRecebimento through
 * SalvarRecebimento and CarregarRecebimento, and then query the same database by path with
 * SqlShell, so a mistake made alike in saving and loading still shows. The token tests also depend
 * on a key file whose location follows XDG_CONFIG_HOME, so they move, damage or restore that file
 * between steps. The remaining tests call functions on settings built in memory, mostly as tables
 * of rows with the expected result in the last columns.
 */
#include "core/documento.h"
#include "payments/recebimento.h"
#include "platform/protecao.h"
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// Qt Test keeps column values as QVariant, so the struct must be a known metatype before addColumn
// and QFETCH can carry it.
Q_DECLARE_METATYPE(TRecebimento)

namespace {

// Besides serving as input, this text is searched for byte by byte in the database files and in
// error messages, so it must be long and distinctive enough not to turn up there by chance.
const QString kToken = QStringLiteral("APP_USR-1234567890123456-010203-abcdefabcdefabcdef-987654321");

// Sets values that differ from the defaults and puts blanks around many of the texts. A field that
// is not saved, or not trimmed as expected, then shows up in the comparison.
TRecebimento Preenchido() {
    TRecebimento r;
    r.PixAtivo = true;
    r.PixTipo = QStringLiteral("E-mail");
    r.PixChave = QStringLiteral("  Loja@Exemplo.com ");
    r.PixNome = QStringLiteral(" Ateliê Três Cores ");
    r.PixCidade = QStringLiteral(" Joinville ");
    r.PixQRCode = true;
    r.TedAtivo = true;
    r.TedBanco = QStringLiteral(" 260 - Nu Pagamentos ");
    r.TedAgencia = QStringLiteral(" 0001 ");
    r.TedConta = QStringLiteral(" 12345-6 ");
    r.TedTipoConta = QStringLiteral("Poupança");
    r.TedTitular = QStringLiteral(" Ana Souza ");
    r.TedDocumento = QStringLiteral(" 123.456.789-09 ");
    r.CreditoAtivo = true;
    r.CreditoTaxa = 4.99;
    r.CreditoParcelas = 6;
    r.CreditoSemJuros = 3;
    r.CreditoLink = QStringLiteral(" https://pag.example/c ");
    r.DebitoAtivo = true;
    r.DebitoTaxa = 1.5;
    r.DinheiroAtivo = true;
    r.BoletoAtivo = true;
    r.BoletoProvedor = QStringLiteral(" Asaas ");
    r.BoletoTaxa = 3.49;
    r.BoletoVencimento = 5;
    r.BoletoMulta = 2;
    r.BoletoJuros = 1;
    r.BoletoInstrucoes = QStringLiteral("  Não receber após o vencimento.\nMulta de 2%.  ");
    r.BoletoLink = QStringLiteral(" https://pag.example/b ");
    r.SinalPct = 30;
    r.MpAtivo = true;
    // The blank before and the line break after imitate a pasted token; saving has to strip both
    // before protecting it.
    r.MpToken = QLatin1Char(' ') + kToken + QLatin1Char('\n');
    r.MpConta = QStringLiteral(" loja@exemplo.com (Loja) ");
    r.MpTaxa = 0.49;
    return r;
}

// Leaving numero at 0 stands for a document not yet numbered, which the Pix code identifies as
// "Novo" instead of "PED" plus digits.
TDocumento Documento(double total, double pago, int numero = 0) {
    TDocumento d;
    d.Tipo = TipoPedido;
    d.Numero = numero;
    d.Frete = total; // sem itens: o total é o frete
    d.ValorPago = pago;
    return d;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix. The body runs once per row, so a TBancoTeste declared
// inside it belongs to that row alone.
class TesteRecebimento : public QObject {
    Q_OBJECT

private slots:
    // With no row in the table, loading must give the same values as a default-constructed
    // TRecebimento. The literal checks that follow pin those defaults themselves, since comparing
    // with TRecebimento{} would still pass if a default were changed.
    void sem_linha() {
        TBancoTeste b;
        b->Exec(QStringLiteral("DELETE FROM recebimento"));
        const TRecebimento r = CarregarRecebimento(*Banco);
        QCOMPARE(r, TRecebimento{});
        QCOMPARE(r.PixAtivo, false);
        QCOMPARE(r.PixTipo, QStringLiteral("CPF/CNPJ"));
        QCOMPARE(r.TedTipoConta, QStringLiteral("Corrente"));
        QCOMPARE(r.CreditoParcelas, 1);
        QCOMPARE(r.CreditoSemJuros, 1);
        QCOMPARE(r.BoletoVencimento, 3);
        QCOMPARE(r.MpTaxa, 0.99);
        QVERIFY(!r.PixQRCode && !r.DinheiroAtivo && !r.MpAtivo && r.CreditoTaxa == 0 && r.MpToken.isEmpty());
        // salvar não cria a linha
        SalvarRecebimento(*Banco, Preenchido());
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COUNT(*) FROM recebimento")),
                 QStringLiteral("0"));
    }

    // The expected value is a copy of the input in which just the fields that saving trims are
    // trimmed. A field newly trimmed by SalvarRecebimento has to join the list below, or the
    // comparison fails.
    void ida_e_volta() {
        TBancoTeste b;
        const TRecebimento r = Preenchido();
        SalvarRecebimento(*Banco, r);

        TRecebimento esperado = r;
        for (QString* campo :
             {&esperado.PixChave, &esperado.PixNome, &esperado.PixCidade, &esperado.TedBanco,
              &esperado.TedAgencia, &esperado.TedConta, &esperado.TedTitular, &esperado.TedDocumento,
              &esperado.CreditoLink, &esperado.BoletoLink, &esperado.MpToken, &esperado.MpConta})
            *campo = campo->trimmed();
        // provedor e instruções vão como estão
        QCOMPARE(CarregarRecebimento(*Banco), esperado);

        // The path is used for the queries and also for the raw byte scan at the end. That scan
        // includes the -wal file because SQLite in WAL mode can hold fresh pages there before they
        // reach the main file.
        const QString arq = b.Arquivo();
        // The last two columns are joined without a separator: pix_ativo 1 followed by
        // credito_parcelas 6 gives "16". The blanks around Asaas show that the provider is stored
        // untrimmed.
        QCOMPARE(
            SqlShell(arq, QStringLiteral("SELECT pix_chave || '|' || boleto_provedor || '|' || pix_ativo || "
                                         "credito_parcelas FROM recebimento")),
            QStringLiteral("Loja@Exemplo.com| Asaas |16"));
        // Saving also copies the trimmed Pix key to the company row, so the two tables must agree
        // afterwards.
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT chave_pix FROM empresa WHERE id = 1")),
                 QStringLiteral("Loja@Exemplo.com"));
        const QString guardado = SqlShell(arq, QStringLiteral("SELECT mp_token FROM recebimento"));
        QVERIFY(guardado.startsWith(QStringLiteral("dpapi:")));
        QVERIFY(!guardado.contains(QLatin1Char('\n')) && !guardado.contains(QLatin1Char('\r')));
        // mid(6) skips the six characters of "dpapi:". Looking inside the decoded bytes rules out
        // a token that was merely base64-encoded, which the search for plain text would not
        // notice.
        QVERIFY(!QByteArray::fromBase64(guardado.mid(6).toLatin1()).contains(kToken.toUtf8()));
        // o token em claro não está em parte nenhuma do arquivo do banco
        for (const QString& f : QStringList{arq, arq + QStringLiteral("-wal")})
            QVERIFY2(!LerArquivo(f).contains(kToken.toUtf8()), qPrintable(f));
    }

    // Writes odd values straight into the row, going around SalvarRecebimento, to fix how loading
    // treats data that the save path might not produce.
    void leitura_tolerante() {
        TBancoTeste b;
        b->Exec(QStringLiteral(
            "UPDATE recebimento SET credito_parcelas = 0, credito_sem_juros = -3, pix_tipo = '', "
            "ted_tipo_conta = NULL, pix_ativo = 2, ted_ativo = '1', pix_qrcode = 1.0, "
            "dinheiro_ativo = 0.9, mp_taxa = NULL, boleto_vencimento = NULL, "
            "credito_taxa = NULL, boleto_juros = 2.5, mp_token = 'APP_USR-em-claro'"));
        const TRecebimento r = CarregarRecebimento(*Banco);
        // Counts below 1 are raised to 1: both the 0 for instalments and the -3 for interest-free
        // instalments come back as 1.
        QCOMPARE(r.CreditoParcelas, 1);
        QCOMPARE(r.CreditoSemJuros, 1);
        // An empty text and a NULL are treated alike here: pix_tipo was '' and ted_tipo_conta was
        // NULL, and each falls back to its default.
        QCOMPARE(r.PixTipo, QStringLiteral("CPF/CNPJ"));
        QCOMPARE(r.TedTipoConta, QStringLiteral("Corrente"));
        QCOMPARE(r.PixAtivo, false); // só 1 é verdadeiro
        QCOMPARE(r.TedAtivo, true);
        QCOMPARE(r.PixQRCode, true);
        // Flags are compared with 1 and not rounded, so 0.9 stays false, while 1.0 and the text
        // '1' above count as true.
        QCOMPARE(r.DinheiroAtivo, false);
        QCOMPARE(r.MpTaxa, 0.0); // nulo numa linha que existe é 0, não o padrão
        QCOMPARE(r.BoletoVencimento, 0);
        QCOMPARE(r.CreditoTaxa, 0.0);
        QCOMPARE(r.BoletoJuros, 2.5);
        QCOMPARE(r.MpToken, QStringLiteral("APP_USR-em-claro")); // guardado sem o prefixo: é o próprio token
        // The two values are needed together: rounding halves up would turn 2.5 into 3, and
        // cutting the fraction would turn 3.5 into 3. Just rounding to the even neighbour gives 2
        // and 4.
        b->Exec(QStringLiteral("UPDATE recebimento SET credito_parcelas = 2.5, credito_sem_juros = 3.5"));
        QCOMPARE(CarregarRecebimento(*Banco).CreditoParcelas, 2); // meio vai para o par
        QCOMPARE(CarregarRecebimento(*Banco).CreditoSemJuros, 4);
    }

    // Each row pairs the stored text with the token that must come out of it. Text without the
    // prefix is returned as it is; text with the prefix that cannot be opened gives an empty
    // token, not the raw text.
    void token_guardado_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("token");
        QTest::newRow("vazio") << QString() << QString();
        QTest::newRow("em claro") << kToken << kToken;
        // The prefix is matched with exact case, so "DPAPI:" does not mark a protected value and
        // the whole text is taken as a plain token.
        QTest::newRow("prefixo com outra caixa")
            << QStringLiteral("DPAPI:QUJD") << QStringLiteral("DPAPI:QUJD");
        QTest::newRow("só o prefixo") << QStringLiteral("dpapi:") << QString();
        QTest::newRow("base64 inválido") << QStringLiteral("dpapi:não é base64!") << QString();
        QTest::newRow("curto demais") << QStringLiteral("dpapi:QUJD") << QString();
        QTest::newRow("bytes que não são nossos")
            << QStringLiteral("dpapi:") + QString::fromLatin1(QByteArray(80, 'x').toBase64()) << QString();
    }
    void token_guardado() {
        QFETCH(QString, guardado);
        QFETCH(QString, token);
        TBancoTeste b;
        // Protecting any text creates the key file. With a key in place, the rows expected to fail
        // do so because of their stored text and not because the key is absent.
        ProtegerToken(QStringLiteral("cria a chave local"));
        QCOMPARE(DesprotegerToken(guardado), token);
        // e pelo banco, como o programa lê
        b->Exec(QStringLiteral("UPDATE recebimento SET mp_token = :t"), {guardado});
        QCOMPARE(CarregarRecebimento(*Banco).MpToken, token);
        // lido uma vez, o token em claro fica guardado protegido; o que não abre fica como estava
        const QString depois =
            SqlShell(b.Arquivo(), QStringLiteral("SELECT COALESCE(mp_token, '') FROM recebimento"));
        // Selects the rows that loading must leave alone: already prefixed or empty. The
        // "DPAPI:QUJD" row goes to the other branch, since startsWith is case-sensitive here, and
        // must end up rewritten like any plain token.
        if (guardado.startsWith(QLatin1String("dpapi:")) || token.isEmpty()) {
            QCOMPARE(depois, guardado);
        } else {
            QVERIFY2(depois.startsWith(QLatin1String("dpapi:")), qPrintable(depois));
            QVERIFY(!depois.contains(token));
            QCOMPARE(DesprotegerToken(depois), token);
        }
        // A second load reads what the first one left behind, so it proves that rewriting a plain
        // token as a protected one does not change the value the program sees.
        QCOMPARE(CarregarRecebimento(*Banco).MpToken, token);
    }

    // Exercises the token functions without a database, in the order in which the key file comes
    // to exist: reading and protecting an empty text must not create it, and the first real token
    // does.
    void token_protegido() {
        TAmbienteTeste amb;
        QVERIFY(!QFile::exists(ArquivoChaveLocal()));
        QCOMPARE(
            DesprotegerToken(QStringLiteral("dpapi:") + QString::fromLatin1(QByteArray(80, 'x').toBase64())),
            QString());
        QVERIFY(!QFile::exists(ArquivoChaveLocal())); // ler não cria chave
        QCOMPARE(ProtegerToken(QString()), QString());

        const QString a = ProtegerToken(kToken);
        QCOMPARE(ArquivoChaveLocal(), amb.Pasta() + QStringLiteral("/config/Filavanto/chave-local"));
        const QFileInfo chave(ArquivoChaveLocal());
        QCOMPARE(chave.size(), 32);
        // Qt may report the current user's rights next to the owner's, so those bits are masked
        // out first. What remains must be owner read and write alone; any right for group or
        // others makes the comparison fail.
        QCOMPARE(chave.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        const QString b = ProtegerToken(kToken);
        QVERIFY(a.startsWith(QStringLiteral("dpapi:")));
        QVERIFY(a != b); // nonce novo a cada vez
        QCOMPARE(DesprotegerToken(a), kToken);
        QCOMPARE(DesprotegerToken(b), kToken);
        // Accented letters and a symbol outside Latin-1 must survive the trip, which a conversion
        // through a one-byte encoding would break.
        QCOMPARE(DesprotegerToken(ProtegerToken(QStringLiteral("ção ✓"))), QStringLiteral("ção ✓"));

        // um byte trocado no meio do texto cifrado não abre
        QByteArray bytes = QByteArray::fromBase64(a.mid(6).toLatin1());
        // XOR with 1 changes the byte whatever its value, so the outcome does not depend on the
        // random part of the protected text. The altered text must be rejected as a whole and not
        // return a slightly different token.
        bytes[30] = static_cast<char>(bytes[30] ^ 1);
        QCOMPARE(DesprotegerToken(QStringLiteral("dpapi:") + QString::fromLatin1(bytes.toBase64())),
                 QString());

        // outro usuário (outra chave local) lê vazio, sem erro, e não ganha chave só por ler
        const QByteArray configOriginal = qgetenv("XDG_CONFIG_HOME");
        // The key path follows this variable at the time of each call, so changing it is enough to
        // act as another user whose key does not exist yet.
        qputenv("XDG_CONFIG_HOME", (amb.Pasta() + QStringLiteral("/outro")).toUtf8());
        QCOMPARE(DesprotegerToken(a), QString());
        QVERIFY(!QFile::exists(ArquivoChaveLocal()));
        const QString deOutro = ProtegerToken(kToken);
        // The original folder must be back before the last two checks: the token protected with
        // the other key fails here, while the first one still opens with the untouched original
        // key.
        qputenv("XDG_CONFIG_HOME", configOriginal);
        QCOMPARE(DesprotegerToken(deOutro), QString());
        QCOMPARE(DesprotegerToken(a), kToken);
    }

    // A token of blanks is trimmed to nothing and stored as an empty text. quote() shows '' for
    // that and NULL for a missing value, which would look the same in plain output.
    void token_vazio_fica_vazio() {
        TBancoTeste b;
        TRecebimento r = CarregarRecebimento(*Banco);
        r.MpToken = QStringLiteral("   ");
        SalvarRecebimento(*Banco, r);
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT quote(mp_token) FROM recebimento")),
                 QStringLiteral("''"));
        QVERIFY(!QFile::exists(ArquivoChaveLocal()));
    }

    // Forces the protection step to fail and checks that the save is all or nothing, and that the
    // error message does not reveal the token.
    void falha_ao_proteger() {
        TBancoTeste b;
        // a pasta de configuração é um arquivo: a chave local não tem onde ficar
        const QString arquivo = b.Ambiente().Caminho(QStringLiteral("nao-e-pasta"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("XDG_CONFIG_HOME", arquivo.toUtf8());
        TRecebimento r = Preenchido();
        try {
            SalvarRecebimento(*Banco, r);
            // Reached only if saving did not throw; without it the test would go on as though the
            // failure had happened.
            QFAIL("deveria falhar");
        } catch (const EFilavanto& e) {
            QVERIFY(!e.Mensagem().contains(kToken));
        }
        // o token é protegido antes de gravar: nenhum dos três comandos valeu
        const QString arq = b.Arquivo();
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT pix_nome FROM recebimento")),
                 QStringLiteral("Minha Impressão 3D"));
        // quote(mp_conta) gives NULL and mp_ativo gives 0, joined as "NULL0". Preenchido would
        // have set an account and a 1, so either change would be visible.
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT quote(mp_conta) || mp_ativo FROM recebimento")),
                 QStringLiteral("NULL0"));
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT quote(chave_pix) FROM empresa")),
                 QStringLiteral("NULL"));
    }

    // A chave local perdida, vazia, truncada ou de outro computador: o token guardado não abre, a
    // leitura diz isso (e não que não há token), e salvar outra coisa (a chave Pix) não o apaga nem
    // troca a chave local. Com a chave de volta (restaurada de um backup), o token abre de novo.
    void token_que_nao_abre_fica_guardado_data() {
        // The word in this column chooses the damage done in the test body. "vazia" has no branch
        // of its own there, because opening the file with Truncate already leaves it empty.
        QTest::addColumn<QString>("dano");
        QTest::newRow("sem a chave local") << QStringLiteral("apagada");
        QTest::newRow("chave vazia") << QStringLiteral("vazia");
        QTest::newRow("chave truncada") << QStringLiteral("truncada");
        QTest::newRow("chave de outro computador") << QStringLiteral("outra");
    }
    void token_que_nao_abre_fica_guardado() {
        QFETCH(QString, dano);
        TBancoTeste b;
        SalvarRecebimento(*Banco, Preenchido());
        // Joins token, account and active flag in one text, so a single comparison later shows
        // that none of the three changed.
        const QString sql =
            QStringLiteral("SELECT mp_token || '|' || mp_conta || '|' || mp_ativo FROM recebimento");
        const QString guardado = SqlShell(b.Arquivo(), sql);
        // Keeps the good key bytes in memory, because the steps below destroy the file and the end
        // of the test writes them back.
        const QByteArray chave = LerArquivo(ArquivoChaveLocal());
        QCOMPARE(chave.size(), 32);
        QFile arquivo(ArquivoChaveLocal());
        if (dano == QLatin1String("apagada")) {
            QVERIFY(arquivo.remove());
        } else {
            QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (dano == QLatin1String("truncada")) arquivo.write(chave.left(13));
            // This key has the right length of 32 bytes but other contents, so a check of the size
            // alone would accept it; the failure has to be noticed when opening the token. The
            // truncated key has 13 bytes.
            if (dano == QLatin1String("outra")) arquivo.write(QByteArray(32, 'k'));
            arquivo.close();
        }
        const QByteArray danificada = LerArquivo(ArquivoChaveLocal());

        TRecebimento r = CarregarRecebimento(*Banco);
        // MpTokenIlegivel separates "a token is stored but cannot be opened" from "there is no
        // token"; MpToken is empty in both cases. Mercado Pago counts as inactive meanwhile.
        QVERIFY(r.MpTokenIlegivel);
        QCOMPARE(r.MpToken, QString());
        QVERIFY(!MercadoPagoAtivo(r));
        r.PixChave = QStringLiteral("outra@exemplo.com");
        // Saves with an empty MpToken but the unreadable mark still set. That mark is what makes
        // SalvarRecebimento keep the stored token instead of overwriting it with an empty one.
        SalvarRecebimento(*Banco, r);
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT pix_chave FROM recebimento")),
                 QStringLiteral("outra@exemplo.com"));
        QCOMPARE(SqlShell(b.Arquivo(), sql), guardado);
        // The file must exist exactly when it existed after the damage, so neither loading nor
        // saving may create or replace a key. A new key here would do no good to the stored token.
        QCOMPARE(QFile::exists(ArquivoChaveLocal()), dano != QLatin1String("apagada"));
        QCOMPARE(LerArquivo(ArquivoChaveLocal()), danificada);

        QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(chave);
        arquivo.close();
        r = CarregarRecebimento(*Banco);
        QCOMPARE(r.MpToken, kToken);
        QVERIFY(!r.MpTokenIlegivel);
    }

    // Com o token guardado ilegível, só um token novo colado o troca (protegido com uma chave local
    // nova), e só o pedido explícito (sem a marca de ilegível) o apaga.
    void token_que_nao_abre_trocado_ou_apagado() {
        TBancoTeste b;
        SalvarRecebimento(*Banco, Preenchido());
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        TRecebimento r = CarregarRecebimento(*Banco);
        QVERIFY(r.MpTokenIlegivel);
        const QString novo = QStringLiteral("APP_USR-novo-token-colado-de-novo-0001");
        // The unreadable mark is still true here, so this also shows that a non-empty token takes
        // precedence over it and gets stored.
        r.MpToken = QLatin1Char(' ') + novo;
        SalvarRecebimento(*Banco, r);
        r = CarregarRecebimento(*Banco);
        QCOMPARE(r.MpToken, novo);
        QVERIFY(!r.MpTokenIlegivel);
        QVERIFY(!LerArquivo(b.Arquivo()).contains(novo.toUtf8()));

        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        r = CarregarRecebimento(*Banco);
        QVERIFY(r.MpTokenIlegivel);
        // The token field is empty as well, so clearing the mark turns the same save from "keep
        // the stored token" into "erase it".
        r.MpTokenIlegivel = false; // apagar de propósito
        SalvarRecebimento(*Banco, r);
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT quote(mp_token) FROM recebimento")),
                 QStringLiteral("''"));
        // An erased token is simply absent: loading the empty text must not raise the unreadable
        // mark again.
        QVERIFY(!CarregarRecebimento(*Banco).MpTokenIlegivel);
        QVERIFY(!QFile::exists(ArquivoChaveLocal())); // apagar não precisa de chave
    }

    // Each row stores a copy of r or t as it is at that moment, and the next lines go on changing
    // the same object. Moving a row or an assignment therefore changes what later rows test.
    void disponibilidade_data() {
        QTest::addColumn<TRecebimento>("r");
        QTest::addColumn<bool>("pix");
        QTest::addColumn<bool>("mp");
        QTest::addColumn<bool>("disponivel");
        QTest::addColumn<bool>("ted");
        TRecebimento r;
        QTest::newRow("nada") << r << false << false << false << false;
        r.PixAtivo = true;
        r.PixChave = QStringLiteral("123.456.789-09");
        QTest::newRow("pix com chave") << r << true << false << true << false;
        r.PixChave = QStringLiteral("123");
        QTest::newRow("pix com chave ruim") << r << false << false << false << false;
        r.MpAtivo = true;
        r.MpToken = QStringLiteral("  ");
        QTest::newRow("mp sem token") << r << false << false << false << false;
        // The bad Pix key from the earlier row is still in place, so here Pix is available through
        // Mercado Pago alone.
        r.MpToken = kToken;
        QTest::newRow("mp com token") << r << false << true << true << false;
        // Mercado Pago depends on the Pix switch: with PixAtivo off it is inactive, even though
        // its own switch and token are set.
        r.PixAtivo = false;
        QTest::newRow("mp com o pix desligado") << r << false << false << false << false;
        TRecebimento t;
        t.TedAtivo = true;
        t.TedBanco = QStringLiteral("260");
        t.TedConta = QStringLiteral(" ");
        QTest::newRow("ted sem conta") << t << false << false << false << false;
        t.TedConta = QStringLiteral("1-2");
        QTest::newRow("ted completa") << t << false << false << false << true;
        t.TedAtivo = false;
        QTest::newRow("ted desligada") << t << false << false << false << false;
    }
    void disponibilidade() {
        QFETCH(TRecebimento, r);
        QFETCH(bool, pix);
        QFETCH(bool, mp);
        QFETCH(bool, disponivel);
        QFETCH(bool, ted);
        QCOMPARE(PixValido(r), pix);
        QCOMPARE(MercadoPagoAtivo(r), mp);
        QCOMPARE(PixDisponivel(r), disponivel);
        QCOMPARE(TedDisponivel(r), ted);
    }

    // Covers the order of the list and its wording: only the first item starts with a capital, so
    // credit reads "Cartão de crédito" when alone and "cartão de crédito" after Pix.
    void formas_aceitas_data() {
        QTest::addColumn<TRecebimento>("r");
        QTest::addColumn<QString>("texto");
        TRecebimento r;
        QTest::newRow("nada") << r << QString();
        TRecebimento debito;
        debito.DebitoAtivo = true;
        QTest::newRow("só débito") << debito << QStringLiteral("Cartão de débito");
        TRecebimento credito;
        credito.CreditoAtivo = true;
        // CreditoParcelas keeps its default of 1, and a single instalment adds no "(até 1x)".
        QTest::newRow("crédito à vista") << credito << QStringLiteral("Cartão de crédito");
        TRecebimento exemplo;
        exemplo.PixAtivo = true;
        exemplo.PixTipo = QStringLiteral("Celular");
        exemplo.PixChave = QStringLiteral("48 99999-9999");
        exemplo.CreditoAtivo = true;
        exemplo.CreditoParcelas = 3;
        exemplo.DinheiroAtivo = true;
        QTest::newRow("exemplo") << exemplo << QStringLiteral("Pix, cartão de crédito (até 3x), dinheiro");
        TRecebimento tudo = Preenchido();
        QTest::newRow("tudo") << tudo
                              << QStringLiteral(
                                     "Pix, cartão de crédito (até 6x), cartão de débito, transferência, "
                                     "boleto, dinheiro");
        tudo.PixChave = QStringLiteral("sem arroba");
        // Mercado Pago has to be off too, since with it on Pix would still be available despite
        // the invalid key and would stay in the list.
        tudo.MpAtivo = false;
        tudo.TedConta.clear();
        QTest::newRow("pix inválido e ted sem conta")
            << tudo << QStringLiteral("Cartão de crédito (até 6x), cartão de débito, boleto, dinheiro");
    }
    void formas_aceitas() {
        QFETCH(TRecebimento, r);
        QFETCH(QString, texto);
        QCOMPARE(DescreverFormasAceitas(r), texto);
    }

    // Parts that are empty or blank vanish together with their separator, and the account type is
    // written in lower case after "Conta".
    void conta_bancaria_data() {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("agencia");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("completa") << QStringLiteral("260 - Nu Pagamentos") << QStringLiteral("0001")
                                  << QStringLiteral("Corrente") << QStringLiteral("12345-6")
                                  << QStringLiteral(
                                         "260 - Nu Pagamentos · Ag. 0001 · Conta corrente 12345-6");
        // The account type is set but there is no account number, so the type is left out as well.
        QTest::newRow("só o banco") << QStringLiteral("Banco X") << QString() << QStringLiteral("Corrente")
                                    << QString() << QStringLiteral("Banco X");
        QTest::newRow("sem banco") << QString() << QStringLiteral("0001") << QStringLiteral("Poupança")
                                   << QStringLiteral("1-2")
                                   << QStringLiteral("Ag. 0001 · Conta poupança 1-2");
        QTest::newRow("agência de brancos")
            << QStringLiteral(" Banco X ") << QStringLiteral("   ") << QStringLiteral("Pagamento")
            << QStringLiteral("9") << QStringLiteral("Banco X · Conta pagamento 9");
        QTest::newRow("nada") << QString() << QString() << QStringLiteral("Corrente") << QString()
                              << QString();
    }
    void conta_bancaria() {
        QFETCH(QString, banco);
        QFETCH(QString, agencia);
        QFETCH(QString, tipo);
        QFETCH(QString, conta);
        QFETCH(QString, texto);
        TRecebimento r;
        r.TedBanco = banco;
        r.TedAgencia = agencia;
        r.TedTipoConta = tipo;
        r.TedConta = conta;
        QCOMPARE(DescreverContaBancaria(r), texto);
    }

    void taxa_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("mp");
        QTest::addColumn<double>("taxa");
        QTest::newRow("crédito") << QStringLiteral("Cartão de crédito") << 100.0 << false << 4.99;
        // 1% of 12.50 is 0.125, exactly between two cents; it goes to the even one, 0.12, where
        // rounding halves up would give 0.13.
        QTest::newRow("débito, meio centavo para o par")
            << QStringLiteral("Cartão de débito") << 12.5 << false << 0.12;
        QTest::newRow("débito") << QStringLiteral("Cartão de débito") << 200.0 << false << 2.0;
        // For boleto the rate is an amount and not a percentage: 3.49 for a value of 1000 and, in
        // the next row, also for 0.
        QTest::newRow("boleto é fixo") << QStringLiteral("Boleto") << 1000.0 << false << 3.49;
        QTest::newRow("boleto de zero") << QStringLiteral("Boleto") << 0.0 << false << 3.49;
        QTest::newRow("pix sem mercado pago") << QStringLiteral("PIX") << 100.0 << false << 0.0;
        // 0.49% of 200 is 0.98, charged only when Mercado Pago is active for Pix.
        QTest::newRow("pix com mercado pago") << QStringLiteral("PIX") << 200.0 << true << 0.98;
        QTest::newRow("dinheiro") << QStringLiteral("Dinheiro") << 100.0 << true << 0.0;
        // Names are compared with exact case, so this one matches no method and costs 0, without
        // an error.
        QTest::newRow("nome com outra caixa") << QStringLiteral("cartão de crédito") << 100.0 << false << 0.0;
    }
    void taxa() {
        QFETCH(QString, forma);
        QFETCH(double, valor);
        QFETCH(bool, mp);
        QFETCH(double, taxa);
        TRecebimento r;
        r.CreditoTaxa = 4.99;
        r.DebitoTaxa = 1;
        r.BoletoTaxa = 3.49;
        r.MpTaxa = 0.49;
        // MpAtivo and the token are fixed below, so PixAtivo alone decides whether Mercado Pago is
        // active in a row.
        r.PixAtivo = mp;
        r.MpAtivo = true;
        r.MpToken = kToken;
        // o "aceita" de cada forma não conta
        QCOMPARE(TaxaRecebimento(r, forma, valor), taxa);
    }

    // The columns are deposit percentage, document total, amount paid, and the suggested value
    // with its description. The deposit applies only while nothing has been paid; after that the
    // balance is suggested.
    void valor_sugerido_data() {
        QTest::addColumn<double>("sinal");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("pago");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("descricao");
        const QString entrada30 = QStringLiteral("Entrada de 30% para iniciar a produção");
        const QString saldo = QStringLiteral("Saldo a pagar");
        const QString total = QStringLiteral("Valor total");
        QTest::newRow("entrada") << 30.0 << 200.0 << 0.0 << 60.0 << entrada30;
        // A payment of 0.005 still counts as nothing paid, so the deposit of 60 stays; from 0.01
        // on the suggestion becomes 200 - 0.01 = 199.99.
        QTest::newRow("meio centavo ainda é nada") << 30.0 << 200.0 << 0.005 << 60.0 << entrada30;
        QTest::newRow("um centavo pago") << 30.0 << 200.0 << 0.01 << 199.99 << saldo;
        // 12.5% of 99.99 is 12.49875, rounded to 12.50. The text shows the percentage with a
        // decimal comma and, as the 30% rows show, without decimals when it is whole.
        QTest::newRow("entrada fracionária")
            << 12.5 << 99.99 << 0.0 << 12.5 << QStringLiteral("Entrada de 12,5% para iniciar a produção");
        QTest::newRow("sinal de 100") << 100.0 << 200.0 << 0.0 << 200.0 << total;
        QTest::newRow("sinal acima de 100") << 150.0 << 200.0 << 0.0 << 200.0 << total;
        QTest::newRow("sem sinal") << 0.0 << 200.0 << 0.0 << 200.0 << total;
        QTest::newRow("pago por inteiro") << 30.0 << 200.0 << 200.0 << 0.0 << saldo;
        // 200 - 250 would be -50, but the balance never goes below 0 and the description remains
        // that of a balance.
        QTest::newRow("pago a mais") << 0.0 << 200.0 << 250.0 << 0.0 << saldo;
        QTest::newRow("documento zerado") << 30.0 << 0.0 << 0.0 << 0.0 << total;
    }
    void valor_sugerido() {
        QFETCH(double, sinal);
        QFETCH(double, total);
        QFETCH(double, pago);
        QFETCH(double, valor);
        QFETCH(QString, descricao);
        TRecebimento r;
        r.SinalPct = sinal;
        // Starts with leftover text to prove that the function replaces the description and does
        // not append to it.
        QString d = QStringLiteral("sobra");
        QCOMPARE(ValorSugeridoPix(Documento(total, pago), r, d), valor);
        QCOMPARE(d, descricao);
    }

    // Compares whole Pix codes, which are chains of a two-digit id, a two-digit length and the
    // value: 5406150.00 is field 54 with 6 characters. The last four characters are a checksum of
    // all that comes before, so a change to any field changes them too.
    void pix_do_documento() {
        TBancoTeste b;
        b->Exec(QStringLiteral("UPDATE empresa SET cidade = 'Florianópolis' WHERE id = 1"));
        TRecebimento r;
        r.PixAtivo = true;
        r.PixTipo = QStringLiteral("Chave aleatória");
        // The expected code carries this key trimmed and in lower case, after its length of 36.
        r.PixChave = QStringLiteral(" 123E4567-E89B-12D3-A456-426614174000 ");
        r.PixNome = QStringLiteral("Oficina Impressões 3D");
        r.PixCidade = QStringLiteral("   "); // em branco: vale a cidade da empresa
        // Accents are removed from name and city, giving "Oficina Impressoes 3D" with length 21
        // and "Florianopolis" with 13. Number 12 is padded to four digits as PED0012.
        QCOMPARE(PixEstaticoDocumento(*Banco, Documento(150, 0, 12), r, 150),
                 QStringLiteral(
                     "00020126580014br.gov.bcb.pix0136123e4567-e89b-12d3-a456-4266141740005204000053039865406"
                     "150.005802BR5921Oficina Impressoes 3D6013Florianopolis62110507PED0012630479CD"));
        // documento novo, sem nome nem cidade em lugar nenhum
        b->Exec(QStringLiteral("UPDATE empresa SET cidade = NULL WHERE id = 1"));
        r.PixNome.clear();
        // The amount comes from the last argument and not from the document total of 150; at 0,
        // field 54 is left out and the payer can fill in the value. Name and city fall back to
        // RECEBEDOR and BRASIL.
        QCOMPARE(PixEstaticoDocumento(*Banco, Documento(150, 0), r, 0),
                 QStringLiteral(
                     "00020126580014br.gov.bcb.pix0136123e4567-e89b-12d3-a456-4266141740005204000053039865802"
                     "BR5909RECEBEDOR6006BRASIL62080504Novo6304AFF9"));
        // A city in the settings is used directly; the company's city is still NULL at this point.
        r.PixCidade = QStringLiteral("Lages");
        QVERIFY(PixEstaticoDocumento(*Banco, Documento(150, 0, 7), r, 10)
                    .contains(QStringLiteral("6005Lages62110507PED0007")));
    }

    // Items are trimmed first and dropped if nothing remains, so no doubled or trailing separator
    // appears. An empty list and a list of blanks both give an empty text.
    void juntar_textos() {
        QCOMPARE(JuntarTextos({QStringLiteral(" a "), QString(), QStringLiteral("  "), QStringLiteral("b")},
                              QStringLiteral(", ")),
                 QStringLiteral("a, b"));
        QCOMPARE(JuntarTextos({}, QStringLiteral("-")), QString());
        QCOMPARE(JuntarTextos({QStringLiteral("\t")}, QStringLiteral("-")), QString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TesteRecebimento)
#include "teste_recebimento.moc"
