// Diálogos de cadastro: validação, gravação, carga para edição, prévias e teclado.
#include "core/formatacao.h"
#include "data/banco.h"
#include "screens/bloco_endereco.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/cadastros/dlg_impressora.h"
#include "screens/cadastros/dlg_material.h"
#include "screens/cadastros/dlg_produto.h"
#include "screens/precificacao/painel_parametros.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/servidor_http.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/rotulo.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Runs the query through SqlShell on the database file itself instead of the connection behind the
// dialogs, so a check sees what was really written. The result is one string with columns joined
// by "|". Reals keep their decimal point (110.0), and an empty or NULL column shows as nothing, as
// in "1||".
QString Sql(TBancoTeste& b, const QString& sql) {
    return SqlShell(b.Arquivo(), sql);
}

// Uma regra de validação: o que foi digitado, a mensagem e o campo que fica com o foco.
void ColunasValidacao() {
    // The order of these columns is the order in which each row streams its data. The texts inside
    // "valores" are positional: name, document, e-mail. A row with an empty "mensagem" is one that
    // must save, and its "foco" is then not looked at.
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
}

// Tenta salvar; devolve a única mensagem mostrada (vazia quando salvou sem mensagem).
QString TentarSalvar(TDlgBase& d, TGravadorSistema& g) {
    // Clearing first ties the result to this attempt: without it, a good save after a refused one
    // would still return the earlier warning. The list stays filled afterwards, so callers can
    // also check the type of the last message.
    g.Mensagens.clear();
    d.ExecutarSalvar();
    return g.Mensagens.isEmpty() ? QString() : g.Mensagens.last().Texto;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. No state passes between tests: each one creates its own TBancoTeste. It
// is declared before any dialog because the dialogs are not handed a database, and because locals
// die in reverse order, so the database outlives them.
class TesteCadastros : public QObject {
    Q_OBJECT

private slots:
    // ---- cliente ----
    void cliente_validacao_data() {
        // The columns must exist before the first newRow, since the row's << operators are matched
        // against them by position and type.
        ColunasValidacao();
        // nome, documento, e-mail
        QTest::newRow("sem nome") << QStringList{QStringLiteral("  "), {}, {}}
                                  << QStringLiteral("Informe o nome do cliente.") << QStringLiteral("EdNome");
        // The punctuation does not count: 123.456.789-012 leaves 12 digits, one too many for a CPF
        // and two too few for a CNPJ. This is the length rule, with a message different from the
        // check digit one.
        QTest::newRow("12 dígitos") << QStringList{QStringLiteral("Ana"),
                                                   QStringLiteral("123.456.789-012"),
                                                   {}}
                                    << QStringLiteral("CPF deve ter 11 dígitos e CNPJ 14 caracteres.")
                                    << QStringLiteral("EdDocumento");
        // Stripped of its mask this has the 14 characters of a CNPJ, letters included, so the
        // length rule passes and the check digits decide. The ending 53 is refused here, while the
        // same number ending in 35 is accepted in cliente_grava_e_edita.
        QTest::newRow("CNPJ com letras e verificador errado")
            << QStringList{QStringLiteral("Ana"), QStringLiteral("12.ABC.345/01DE-53"), {}}
            << QStringLiteral("CNPJ inválido: confira os caracteres e os dígitos verificadores.")
            << QStringLiteral("EdDocumento");
        // There is an @ and a domain with a dot, but nothing before the @, so looking for the two
        // characters alone would not be enough.
        QTest::newRow("e-mail com @ no começo")
            << QStringList{QStringLiteral("Ana"), {}, QStringLiteral("@ana.com")}
            << QStringLiteral("Informe um e-mail válido.") << QStringLiteral("EdEmail");
        QTest::newRow("e-mail sem @")
            << QStringList{QStringLiteral("Ana"), {}, QStringLiteral("ana.com")}
            << QStringLiteral("Informe um e-mail válido.") << QStringLiteral("EdEmail");
        // A mesma regra do e-mail da chave Pix e do pagador: o domínio precisa de um ponto.
        QTest::newRow("e-mail sem ponto no domínio")
            << QStringList{QStringLiteral("Ana"), {}, QStringLiteral("a@b")}
            << QStringLiteral("Informe um e-mail válido.") << QStringLiteral("EdEmail");
        // A space inside the address is refused, unlike spaces around it, which
        // cliente_grava_e_edita shows being trimmed on save.
        QTest::newRow("e-mail com espaço")
            << QStringList{QStringLiteral("Ana"), {}, QStringLiteral("a na@b.com")}
            << QStringLiteral("Informe um e-mail válido.") << QStringLiteral("EdEmail");
        // About the shortest address that passes: one character before the @ and a dot inside the
        // domain. It marks the accepting side of the limits tried by the rows above.
        QTest::newRow("@ depois do primeiro")
            << QStringList{QStringLiteral("Ana"), {}, QStringLiteral("a@b.co")} << QString() << QString();
        // Digits alone are enough: the mask is not required on input, and the number still goes
        // through the length and check digit rules.
        QTest::newRow("CNPJ") << QStringList{QStringLiteral("Loja"), QStringLiteral("12345678000195"), {}}
                              << QString() << QString();
    }
    void cliente_validacao() {
        QFETCH(QStringList, valores);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TBancoTeste banco;
        TGravadorSistema g;
        TDlgCliente d;
        // Id 0 means a new record. The dialog is then really shown, because the refused rows check
        // that it is still visible after the attempt.
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        d.EdNome->setText(valores[0]);
        d.EdDocumento->setText(valores[1]);
        d.EdEmail->setText(valores[2]);
        QCOMPARE(TentarSalvar(d, g), mensagem);
        // Read for both outcomes: an accepted row must leave exactly one client, and a refused one
        // must leave none, which proves that validation runs before anything is written.
        const QString n = Sql(banco, QStringLiteral("SELECT COUNT(*) FROM cliente"));
        if (mensagem.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(n, QStringLiteral("1"));
        } else {
            QVERIFY(d.isVisible());
            QCOMPARE(g.Mensagens.last().Tipo, TTipoMensagem::tmAviso);
            // Turns the field name from the row into the widget. Whatever is not EdNome or
            // EdDocumento falls through to EdEmail, so a row about another field needs its own
            // branch here.
            QWidget* esperado = foco == QLatin1String("EdNome")        ? d.EdNome
                                : foco == QLatin1String("EdDocumento") ? d.EdDocumento
                                                                       : d.EdEmail;
            QCOMPARE(d.focusWidget(), esperado);
            QCOMPARE(n, QStringLiteral("0"));
        }
    }

    // Novo: INSERT com máscaras e UF; de novo aberto: carrega, cabeçalho de edição, UPDATE no mesmo id.
    void cliente_grava_e_edita() {
        TBancoTeste banco;
        TGravadorSistema g;
        int id = 0;
        {
            // The inner scope destroys this dialog before the next one opens. What the second
            // dialog shows must therefore come from the database, and only the id is carried over.
            TDlgCliente d;
            d.Preparar(0);
            QCOMPARE(d.windowTitle(), QStringLiteral("Novo cliente"));
            QCOMPARE(d.Endereco()->CbUf->currentIndex(), 0);
            QCOMPARE(d.Endereco()->CbUf->currentText(), QString());
            // The 27 Brazilian federative units plus the blank entry at index 0, which stands for
            // no choice.
            QCOMPARE(d.Endereco()->CbUf->count(), 28);
            d.EdNome->setText(QStringLiteral("  Ana Souza "));
            d.EdDocumento->setText(QStringLiteral("12abc34501de35")); // CNPJ com letras, sem máscara
            d.EdTelefone->setText(QStringLiteral("11987654321"));
            d.EdEmail->setText(QStringLiteral(" ana@exemplo.com "));
            d.Endereco()->EdCidade->setText(QStringLiteral("Campinas"));
            // Lower case on purpose: the combo has to find "SP" from "sp", and the upper-case form
            // is what gets stored.
            d.Endereco()->CbUf->SelecionarTexto(QStringLiteral("sp"));
            d.MmObs->setPlainText(QStringLiteral(" entrega à tarde "));
            QCOMPARE(TentarSalvar(d, g), QString());
            id = d.Id();
            QVERIFY(id > 0);
        }
        // Name and e-mail are stored trimmed, but the note keeps its outer spaces, hence the blank
        // on each side of "entrega à tarde". The phone goes from 11987654321 to (11) 98765-4321,
        // the document gains its mask and capitals, and the final "|" is followed by the street
        // that was never filled in.
        QCOMPARE(Sql(banco, QStringLiteral("SELECT nome, documento, telefone, email, cidade, uf, observacao, "
                                           "rua FROM cliente")),
                 QStringLiteral("Ana Souza|12.ABC.345/01DE-35|(11) 98765-4321|ana@exemplo.com|Campinas|SP| "
                                "entrega à tarde |"));
        {
            TDlgCliente d;
            d.Preparar(id);
            QCOMPARE(d.windowTitle(), QStringLiteral("Editar cliente"));
            QCOMPARE(d.EdDocumento->text(), QStringLiteral("12.ABC.345/01DE-35"));
            QCOMPARE(d.Endereco()->CbUf->currentText(), QStringLiteral("SP"));
            d.EdDocumento->clear();
            d.Endereco()->CbUf->setCurrentIndex(0);
            QCOMPARE(TentarSalvar(d, g), QString());
            QCOMPARE(d.Id(), id);
        }
        // A count of 1 shows that the second save updated the row instead of adding another. The
        // two empty columns show that clearing a field and picking the blank UF erase the old
        // values.
        QCOMPARE(Sql(banco, QStringLiteral("SELECT COUNT(*), documento, uf FROM cliente")),
                 QStringLiteral("1||"));
        // UF fora da lista: acrescentada e escolhida.
        (*banco).Exec(QStringLiteral("UPDATE cliente SET uf = 'XX' WHERE id = :id"), {id});
        // The stored value must survive being opened for editing: XX is appended to the usual 28
        // entries, giving 29, instead of falling back to the blank one.
        TDlgCliente d;
        d.Preparar(id);
        QCOMPARE(d.Endereco()->CbUf->currentText(), QStringLiteral("XX"));
        QCOMPARE(d.Endereco()->CbUf->count(), 29);
    }

    // O CEP digitado: a forma 00000-000 na hora, e a consulta ao serviço (o falso do teste) que
    // preenche só o que está vazio; inexistente, o aviso embaixo do campo; lento, quebrado ou trocado
    // antes da resposta, nada muda. A digitação nunca espera a rede.
    void cliente_cep_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("atrasoMs");
        QTest::addColumn<QString>("ruaDigitada");
        QTest::addColumn<bool>("trocarCep");       // apaga o último algarismo antes da resposta
        QTest::addColumn<QStringList>("esperado"); // rua, bairro, cidade, UF, aviso
        const QByteArray se =
            QByteArrayLiteral("{\"cep\": \"01001-000\", \"logradouro\": \"Praça da Sé\", \"bairro\": \"Sé\", "
                              "\"localidade\": \"São Paulo\", \"uf\": \"SP\"}");
        // Expected result when the lookup must leave no trace: four empty address fields and no
        // notice.
        const QStringList nada{QString(), QString(), QString(), QString(), QString()};
        QTest::newRow("achado") << se << 0 << QString() << false
                                << QStringList{QStringLiteral("Praça da Sé"), QStringLiteral("Sé"),
                                               QStringLiteral("São Paulo"), QStringLiteral("SP"), QString()};
        QTest::newRow("rua já digitada")
            << se << 0 << QStringLiteral("Rua do Dono") << false
            << QStringList{QStringLiteral("Rua do Dono"), QStringLiteral("Sé"), QStringLiteral("São Paulo"),
                           QStringLiteral("SP"), QString()};
        // A well-formed reply that reports an unknown CEP earns the notice. The broken JSON in the
        // next row is a failure of the service and has to stay silent.
        QTest::newRow("inexistente") << QByteArray("{\"erro\": true}") << 0 << QString() << false
                                     << QStringList{QString(), QString(), QString(), QString(),
                                                    QStringLiteral("CEP não encontrado")};
        QTest::newRow("JSON quebrado") << QByteArray("{\"localidade\": ") << 0 << QString() << false << nada;
        // The 400 ms delay leaves time for the Backspace to go in while the request is pending.
        // The reply itself is valid, so it must be dropped because the CEP no longer matches it.
        QTest::newRow("trocado antes da resposta") << se << 400 << QString() << true << nada;
        // The reply is complete and correct but comes after 4.5 seconds, and the row expects empty
        // fields even then: a late answer must not fill in the form.
        QTest::newRow("lento") << se << 4500 << QString() << false << nada;
    }
    void cliente_cep() {
        QFETCH(QByteArray, corpo);
        QFETCH(int, atrasoMs);
        QFETCH(QString, ruaDigitada);
        QFETCH(bool, trocarCep);
        QFETCH(QStringList, esperado);
        TBancoTeste banco;
        TServidorHttp servidor;
        TRespostaHttp resposta = TRespostaHttp::Json(corpo);
        resposta.AtrasoMs = atrasoMs;
        // The registered path carries the eight digits without the hyphen, although the field
        // shows 01001-000. The {cep} mark in the configured address has to be replaced by that
        // bare form for the request to match.
        servidor.Responder("GET", "/ws/01001000/json/", resposta);
        // The service address is saved in the configuration before the dialog exists, so the
        // lookup goes to the local server and not to a real service.
        TConfig cfg = (*banco).Config();
        cfg.ServicoCep = servidor.Endereco(QStringLiteral("/ws/{cep}/json/"));
        (*banco).SalvarConfig(cfg);

        TDlgCliente d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        TBlocoEndereco& e = *d.Endereco();
        e.EdRua->setText(ruaDigitada);
        QElapsedTimer relogio;
        relogio.start();
        // Sends one key event at a time, so the formatting runs on each digit and the eighth one
        // completes the CEP. keyClicks returns only after the keys are handled, so a lookup that
        // blocked would show up in the elapsed time, above all in the 4500 ms row.
        QTest::keyClicks(e.EdCep, QStringLiteral("01001000"));
        QVERIFY2(relogio.elapsed() < 1000, "a digitação esperou a rede");
        QCOMPARE(e.EdCep->text(), QStringLiteral("01001-000"));
        if (trocarCep) {
            QTest::keyClick(e.EdCep, Qt::Key_Backspace);
            QCOMPARE(e.EdCep->text(), QStringLiteral("01001-00"));
        }
        // Espera o pedido e a resposta; a lenta, até depois de o servidor enfim responder.
        QTRY_COMPARE_WITH_TIMEOUT(servidor.Requisicoes().size(), 1, 3000);
        // Delayed rows wait for the server's delay plus a margin of 600 ms: 400 becomes 1000 and
        // 4500 becomes 5100. Checking sooner would pass simply because the reply had not arrived
        // yet.
        const int espera = atrasoMs > 0 ? atrasoMs + 600 : 0;
        if (espera > 0) QTest::qWait(espera);
        // Index 2 is the city and index 4 the notice. When one is expected, the test polls until
        // it appears, so a quick reply costs little time. The other address fields are compared
        // right after, so they have to be filled in together with the city.
        if (!esperado[2].isEmpty()) QTRY_COMPARE_WITH_TIMEOUT(e.EdCidade->text(), esperado[2], 3000);
        if (!esperado[4].isEmpty()) QTRY_VERIFY_WITH_TIMEOUT(e.LbAvisoCep->isVisible(), 3000);
        // When nothing is expected to change there is no event to poll for, so a fixed pause gives
        // a wrong change time to show. With the present rows this applies to the broken JSON.
        if (esperado[2].isEmpty() && esperado[4].isEmpty() && espera == 0) QTest::qWait(300);
        QCOMPARE(e.EdRua->text(), esperado[0].isEmpty() ? ruaDigitada : esperado[0]);
        QCOMPARE(e.EdBairro->text(), esperado[1]);
        QCOMPARE(e.EdCidade->text(), esperado[2]);
        QCOMPARE(e.CbUf->currentText(), esperado[3]);
        QCOMPARE(e.LbAvisoCep->isVisible(), !esperado[4].isEmpty());
        if (!esperado[4].isEmpty()) QCOMPARE(e.LbAvisoCep->text(), esperado[4]);
        // Mexer no CEP apaga o aviso.
        QTest::keyClick(e.EdCep, Qt::Key_Backspace);
        QVERIFY(!e.LbAvisoCep->isVisible());
        // Still one request after the Backspace keys, since an incomplete CEP must not trigger a
        // lookup.
        QCOMPARE(servidor.Requisicoes().size(), 1); // um pedido por CEP completo
    }

    // Falha ao gravar: a caixa de erro e o diálogo aberto com o que foi digitado.
    void falha_ao_salvar_mantem_o_digitado() {
        TBancoTeste banco;
        TGravadorSistema g;
        (*banco).Exec(QStringLiteral("CREATE TRIGGER cheio BEFORE INSERT ON material BEGIN SELECT "
                                     "RAISE(ABORT, 'database or disk is full'); END"));
        // The trigger makes SQLite abort each insert into material, so the form is valid and the
        // failure comes from the database in the middle of the save.
        TDlgMaterial d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        d.EdNome->setText(QStringLiteral("PETG Azul"));
        d.EdPreco->setText(QStringLiteral("95"));
        // The database's own text follows a fixed sentence and a blank line. The box is of the
        // error type, whereas a refused field gives a warning.
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("Não foi possível salvar.\n\ndatabase or disk is full"));
        QCOMPARE(g.Mensagens.last().Tipo, TTipoMensagem::tmErro);
        QVERIFY(d.isVisible());
        QCOMPARE(d.EdNome->text(), QStringLiteral("PETG Azul"));
        // The id stays 0, so the dialog still stands for a record that was not created.
        QCOMPARE(d.Id(), 0);
    }

    // ---- material ----
    void material_previa_validacao_e_gravacao() {
        TBancoTeste banco;
        TGravadorSistema g;
        TDlgMaterial d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        QCOMPARE(d.CbTipo->currentText(), QStringLiteral("PLA"));
        QVERIFY(d.CkAtivo->isChecked());
        // Name and price are both missing here, but a single message comes out: the rules are
        // checked in order and the first failure takes the focus. Filling in the name brings up
        // the price rule.
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("Informe o nome do material."));
        QCOMPARE(d.focusWidget(), d.EdNome);
        d.EdNome->setText(QStringLiteral(" PLA Preto Fosco "));
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("Informe o preço pago por kg."));
        QCOMPARE(d.focusWidget(), d.EdPreco);
        // Filters by name instead of counting the whole table, since a new database already has
        // materials: a later test picks an active one without creating it.
        QCOMPARE(Sql(banco, QStringLiteral("SELECT COUNT(*) FROM material WHERE nome LIKE 'PLA Preto F%'")),
                 QStringLiteral("0"));
        // pt-BR como o campo numérico lê: "." vira ",", letras não entram.
        Digitar(d.EdPreco, QStringLiteral("1x10.5"));
        QCOMPARE(d.EdPreco->text(), QStringLiteral("110,5"));
        Digitar(d.EdPreco, QStringLiteral("110"));
        // 110 per kg divided by 1000 g gives 0.1100 per gram, and 100 g cost 11.00. The label
        // follows the typing, with no save needed.
        QCOMPARE(d.LbCustoGrama->text(),
                 QStringLiteral("Custo por grama: R$ 0,1100   \u00B7   Peça de 100 g: R$ 11,00"));
        // The field lets the minus sign in, so the refusal comes from the save and not from the
        // key filter.
        Digitar(d.EdMinimo, QStringLiteral("-5"));
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("O estoque mínimo não pode ser negativo."));
        QCOMPARE(d.focusWidget(), d.EdMinimo);
        Digitar(d.EdMinimo, QStringLiteral("1250"));
        d.CkAtivo->setChecked(false);
        QCOMPARE(TentarSalvar(d, g), QString());
        // O estoque não se digita: o material novo começa sem estoque e sem linha no livro.
        QCOMPARE(Sql(banco, QStringLiteral("SELECT nome, tipo, preco_kg, estoque_minimo_g, estoque_g, ativo, "
                                           "(SELECT COUNT(*) FROM estoque_movimento e WHERE e.material_id = "
                                           "m.id) FROM material m WHERE id = ") +
                                QString::number(d.Id())),
                 QStringLiteral("PLA Preto Fosco|PLA|110.0|1250.0|0.0|0|0"));

        // Edição: tipo guardado, números com as casas do campo, cabeçalho com o nome.
        TDlgMaterial e;
        e.Preparar(d.Id());
        QCOMPARE(e.windowTitle(), QStringLiteral("Editar material"));
        // The same stored kind of number is shown in two ways: the price with two decimals and the
        // minimum stock with none, so 1250.0 comes back as "1250".
        QCOMPARE(e.EdPreco->text(), QStringLiteral("110,00"));
        QCOMPARE(e.EdMinimo->text(), QStringLiteral("1250"));
        QVERIFY(!e.CkAtivo->isChecked());
        e.CbTipo->SelecionarTexto(QStringLiteral("Resina"));
        QCOMPARE(TentarSalvar(e, g), QString());
        QCOMPARE(
            Sql(banco, QStringLiteral("SELECT tipo FROM material WHERE id = ") + QString::number(d.Id())),
            QStringLiteral("Resina"));
    }

    // ---- impressora ----
    void impressora_previa_data() {
        QTest::addColumn<QStringList>("campos"); // potência, valor, vida, manutenção
        QTest::addColumn<QString>("custo");
        QTest::addColumn<QString>("detalhe");
        // 200 W is 0.2 kWh in an hour, which at R$ 1.00 per kWh costs 0.20. The value of 3000 over
        // a life of 6000 hours gives 0.50, and with 0.20 of maintenance the total is 0.90.
        QTest::newRow("exemplo") << QStringList{QStringLiteral("200"), QStringLiteral("3000"),
                                                QStringLiteral("6000"), QStringLiteral("0,20")}
                                 << QStringLiteral("Custo da máquina: R$ 0,90 por hora")
                                 << QStringLiteral("Energia R$ 0,20  \u00B7  Depreciação R$ 0,50  \u00B7  "
                                                   "Manutenção R$ 0,20   (kWh a R$ 1,00)");
        // With a life of zero hours depreciation counts as 0.00 instead of dividing by zero, which
        // leaves just the energy: 150 W at R$ 1.00 per kWh is 0.15.
        QTest::newRow("vida 0") << QStringList{QStringLiteral("150"), QStringLiteral("3000"),
                                               QStringLiteral("0"), QStringLiteral("0")}
                                << QStringLiteral("Custo da máquina: R$ 0,15 por hora")
                                << QStringLiteral("Energia R$ 0,15  \u00B7  Depreciação R$ 0,00  \u00B7  "
                                                  "Manutenção R$ 0,00   (kWh a R$ 1,00)");
    }
    void impressora_previa() {
        QFETCH(QStringList, campos);
        QFETCH(QString, custo);
        QFETCH(QString, detalhe);
        TBancoTeste banco;
        TConfig c = banco->Config();
        // A tariff of 1 makes the energy cost equal to the power in kW and frees the expected
        // texts from the default tariff. It is saved before the dialog is prepared, so the preview
        // works with it.
        c.CustoKwh = 1;
        banco->SalvarConfig(c);
        TDlgImpressora d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        Digitar(d.EdPotencia, campos[0]);
        Digitar(d.EdValor, campos[1]);
        Digitar(d.EdVida, campos[2]);
        Digitar(d.EdManut, campos[3]);
        QCOMPARE(d.LbCustoHora->text(), custo);
        QCOMPARE(d.LbDetalhe->text(), detalhe);
    }

    void impressora_validacao_e_gravacao() {
        TBancoTeste banco;
        TGravadorSistema g;
        // The count before the test is the reference, so the check after the refused saves does
        // not depend on which printers a new database starts with.
        const QString antes = Sql(banco, QStringLiteral("SELECT COUNT(*) FROM impressora"));
        TDlgImpressora d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Nova impressora"));
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("Informe o nome da impressora."));
        d.EdNome->setText(QStringLiteral("Ender 3"));
        Digitar(d.EdPotencia, QStringLiteral("0"));
        QCOMPARE(TentarSalvar(d, g),
                 QStringLiteral("Informe a potência média (W). Ex.: 150 para FDM de mesa."));
        QCOMPARE(d.focusWidget(), d.EdPotencia);
        QCOMPARE(Sql(banco, QStringLiteral("SELECT COUNT(*) FROM impressora")), antes);
        Digitar(d.EdPotencia, QStringLiteral("150"));
        // Colado (sem o filtro de teclas), "1.299,90" é lido como o campo lê o pt-BR.
        d.EdValor->setText(QStringLiteral("1.299,90"));
        Digitar(d.EdVida, QStringLiteral("5000"));
        Digitar(d.EdManut, QStringLiteral("0,3"));
        d.EdModelo->setText(QStringLiteral(" V2 "));
        QCOMPARE(TentarSalvar(d, g), QString());
        // Built after the save because the id is 0 until then. Both later queries share it, the
        // second one after the edit dialog has changed the same row.
        const QString onde = QStringLiteral(" FROM impressora WHERE id = ") + QString::number(d.Id());
        QCOMPARE(
            Sql(banco, QStringLiteral("SELECT nome, modelo, potencia_w, valor, vida_util_h, manutencao_h, "
                                      "ativo") +
                           onde),
            QStringLiteral("Ender 3|V2|150.0|1299.9|5000.0|0.3|1"));
        TDlgImpressora e;
        e.Preparar(d.Id());
        // The price comes back without the thousands separator it was pasted with: 1.299,90 was
        // read as 1299.9 and is shown as 1299,90.
        QCOMPARE(e.EdValor->text(), QStringLiteral("1299,90"));
        QCOMPARE(e.windowTitle(), QStringLiteral("Editar impressora"));
        e.CkAtivo->setChecked(false);
        QCOMPARE(TentarSalvar(e, g), QString());
        QCOMPARE(Sql(banco, QStringLiteral("SELECT ativo") + onde), QStringLiteral("0"));
    }

    // ---- produto ----
    void produto_validacao_e_gravacao() {
        TBancoTeste banco;
        TGravadorSistema g;
        TDlgProduto d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        // A product is priced per piece, so the shared parameter panel must hide its quantity
        // field here.
        QVERIFY(!d.FParams->MostrarQuantidade());
        // Nome só de espaços: o aviso é do nome, com o foco nele, mesmo com peso e tempo.
        d.EdNome->setText(QStringLiteral("   "));
        Digitar(d.FParams->EdPeso, QStringLiteral("12"));
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("Informe o nome do produto."));
        QCOMPARE(d.focusWidget(), d.EdNome);
        QCOMPARE(Sql(banco, QStringLiteral("SELECT COUNT(*) FROM produto")), QStringLiteral("0"));
        d.EdNome->setText(QStringLiteral("Vaso"));
        // Weight, hours and minutes are all set to zero, because any one of them above zero would
        // satisfy the rule. The name is already valid, so this message can be reached.
        Digitar(d.FParams->EdPeso, QStringLiteral("0"));
        Digitar(d.FParams->EdHoras, QStringLiteral("0"));
        Digitar(d.FParams->EdMinutos, QStringLiteral("0"));
        QCOMPARE(TentarSalvar(d, g), QStringLiteral("Informe ao menos o peso ou o tempo de impressão."));
        QCOMPARE(d.focusWidget(), d.FParams->EdPeso);
        QCOMPARE(Sql(banco, QStringLiteral("SELECT COUNT(*) FROM produto WHERE nome = 'Vaso'")),
                 QStringLiteral("0"));
        // Peso 0 e 1 h 30 min: passa. Sem impressora: NULL; a margem mostrada fica gravada.
        Digitar(d.FParams->EdHoras, QStringLiteral("1"));
        Digitar(d.FParams->EdMinutos, QStringLiteral("30"));
        // Selecting id 0 means no printer. The save must turn it into NULL, not into a reference
        // to a row 0.
        d.FParams->CbImpressora->SelecionarId(0);
        // Takes the margin from the panel before saving, so the test holds whatever the default
        // is. The query compares it inside SQL, where a match prints 1.
        const double margem = d.FParams->Params().MargemPct;
        QCOMPARE(d.CbReceita->currentText(), QStringLiteral("Produto fabricado"));
        // The combo shows "Serviço" but the table keeps the code "servico". Opening the product
        // again checks the way back from code to label.
        d.CbReceita->setCurrentIndex(2);
        QCOMPARE(TentarSalvar(d, g), QString());
        QCOMPARE(Sql(banco, QStringLiteral("SELECT tempo_h, impressora_id IS NULL, margem = ") +
                                QString::number(margem) +
                                QStringLiteral(", ativo, tipo_receita FROM produto WHERE id = ") +
                                QString::number(d.Id())),
                 QStringLiteral("1.5|1|1|1|servico"));
        TDlgProduto relido;
        relido.Preparar(d.Id());
        QCOMPARE(relido.CbReceita->currentText(), QStringLiteral("Serviço"));
    }

    // Material excluído (a referência virou NULL): abre com preço 0 e salva sem erro.
    void produto_de_material_excluido() {
        TBancoTeste banco;
        TGravadorSistema g;
        (*banco).Exec(
            QStringLiteral("INSERT INTO material (nome, tipo, preco_kg) VALUES ('Some', 'PLA', 200)"));
        // The id has to be read right after its own insert, since the product inserted next
        // replaces the last id.
        const int mat = static_cast<int>(banco->UltimoId());
        (*banco).Exec(
            QStringLiteral("INSERT INTO produto (nome, material_id, peso_g, margem) VALUES ('Peça', "
                           ":m, 40, 0)"),
            {mat});
        const int prod = static_cast<int>(banco->UltimoId());
        {
            TDlgProduto d;
            d.Preparar(prod);
            // With the material still there the price comes from it, 200 per kg. This is the
            // contrast for the 0 expected once it has been deleted.
            QCOMPARE(d.FParams->EdPrecoKg->Valor(), 200.0);
        }
        (*banco).Exec(QStringLiteral("DELETE FROM material WHERE id = :id"), {mat});
        TDlgProduto d;
        d.Preparar(prod);
        QCOMPARE(d.windowTitle(), QStringLiteral("Editar produto"));
        QCOMPARE(d.FParams->EdPrecoKg->Valor(), 0.0);
        QCOMPARE(d.FParams->MaterialId(), 0);
        QCOMPARE(d.FParams->Params().MargemPct, 0.0); // margem própria 0, não a padrão
        QCOMPARE(TentarSalvar(d, g), QString());
        QCOMPARE(Sql(banco, QStringLiteral("SELECT material_id IS NULL, peso_g FROM produto WHERE id = ") +
                                QString::number(prod)),
                 QStringLiteral("1|40.0"));
    }

    // Material e impressora inativos não estão nas listas, mas salvar o produto sem escolher outros
    // os mantém; escolher outro material troca só o material.
    void produto_de_material_e_impressora_inativos() {
        TBancoTeste banco;
        TGravadorSistema g;
        (*banco).Exec(QStringLiteral(
            "INSERT INTO material (nome, tipo, preco_kg, ativo) VALUES ('Antigo', 'PLA', 150, 0)"));
        const int mat = static_cast<int>(banco->UltimoId());
        (*banco).Exec(QStringLiteral("INSERT INTO impressora (nome, potencia_w, valor, vida_util_h, "
                                     "manutencao_h, ativo) VALUES ('Velha', 100, 1000, 1000, 0.1, 0)"));
        const int imp = static_cast<int>(banco->UltimoId());
        (*banco).Exec(QStringLiteral("INSERT INTO produto (nome, material_id, impressora_id, peso_g) VALUES "
                                     "('Peça', :m, :i, 40)"),
                      {mat, imp});
        const int prod = static_cast<int>(banco->UltimoId());
        const QString consulta =
            QStringLiteral("SELECT material_id, impressora_id FROM produto WHERE id = %1").arg(prod);
        {
            TDlgProduto d;
            d.Preparar(prod);
            // An inactive material is absent from the list, so the panel reports id 0, yet its
            // price of 150 is still loaded. The save therefore cannot simply write the panel's id:
            // with no new choice it has to keep the stored reference.
            QCOMPARE(d.FParams->MaterialId(), 0);
            QCOMPARE(d.FParams->EdPrecoKg->Valor(), 150.0);
            QCOMPARE(TentarSalvar(d, g), QString());
        }
        QCOMPARE(Sql(banco, consulta), QStringLiteral("%1|%2").arg(mat).arg(imp));
        // Picks an active material that the database already had, so it cannot be the inactive one
        // inserted above. Choosing it must change material_id alone and leave the inactive printer
        // in place.
        const int outro = static_cast<int>(ValorParaInteiro(
            (*banco).Escalar(QStringLiteral("SELECT MIN(id) FROM material WHERE ativo = 1"))));
        TDlgProduto d;
        d.Preparar(prod);
        d.FParams->CbMaterial->SelecionarId(outro);
        QCOMPARE(TentarSalvar(d, g), QString());
        QCOMPARE(Sql(banco, consulta), QStringLiteral("%1|%2").arg(outro).arg(imp));
    }

    void produto_com_parametros_da_calculadora() {
        TBancoTeste banco;
        TParamsCusto p = NovoParams();
        p.PesoG = 75;
        // 2.25 hours is split into 2 hours and 15 minutes for the two time fields, and the minutes
        // are checked below.
        p.TempoH = 2.25;
        p.PrecoKg = 130;
        p.MargemPct = 80;
        p.Quantidade = 5;
        TDlgProduto d;
        d.PrepararComParams(p, 0, 0);
        QCOMPARE(d.windowTitle(), QStringLiteral("Novo produto"));
        QCOMPARE(d.FParams->EdPeso->text(), QStringLiteral("75"));
        QCOMPARE(d.FParams->EdMinutos->text(), QStringLiteral("15"));
        QCOMPARE(d.FParams->Params().Quantidade, 1.0); // produto é preço por peça
        // The parameters only prefill the form, so no product exists until it is saved.
        QCOMPARE(d.Id(), 0);
    }

    // ---- teclado ----
    // Tab segue a ordem visual em todos os cadastros.
    void ordem_do_tab() {
        TBancoTeste banco;
        TDlgCliente c;
        TDlgMaterial m;
        TDlgImpressora i;
        TDlgProduto p;
        p.Preparar(0);
        const QList<QPair<QDialog*, QWidget*>> dialogos = {
            {&c, c.EdNome}, {&m, m.EdNome}, {&i, i.EdNome}, {&p, p.EdNome}};
        // One dialog at a time is shown and then hidden, so that the next can become the active
        // window.
        for (const auto& [d, primeiro] : dialogos) {
            QVERIFY(MostrarAtivo(*d));
            const QList<QWidget*> ordem = OrdemDoTab(*d, primeiro);
            QString falha;
            QVERIFY2(EmOrdemVisual(ordem, falha), qPrintable(falha));
            // A chain cut short would pass the order check with very few widgets, so a minimum
            // length is required. For the client dialog the exact count of 11 after the loop also
            // catches a field that joins or leaves the Tab chain.
            QVERIFY(ordem.size() >= 5);
            d->hide();
        }
        QCOMPARE(OrdemDoTab(c, c.EdNome).size(), 11);
    }

    // Um material inteiro só pelo teclado: digitar, Enter para o próximo, seta na lista, Ctrl+S.
    void material_so_pelo_teclado() {
        TBancoTeste banco;
        TGravadorSistema g;
        TDlgMaterial d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        d.EdNome->setFocus();
        // focusWidget() is asked again on each call, so the text goes to wherever the previous
        // Enter moved the focus. If a field were skipped, the values would land in the wrong
        // columns of the final query.
        const auto teclar = [&](const QString& texto) {
            QTest::keyClicks(d.focusWidget(), texto);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        };
        teclar(QStringLiteral("PETG Verde"));
        QCOMPARE(d.focusWidget(), d.CbTipo);
        // The list starts at PLA, so one step down selects PLA+, the type expected in the saved
        // row.
        QTest::keyClick(d.CbTipo, Qt::Key_Down);
        QTest::keyClick(d.CbTipo, Qt::Key_Return);
        teclar(QStringLiteral("Voolt"));
        teclar(QStringLiteral("Verde"));
        QCOMPARE(d.focusWidget(), d.EdPreco);
        teclar(QStringLiteral("1234.5"));                       // o ponto vira a vírgula decimal
        QCOMPARE(d.EdPreco->text(), QStringLiteral("1234,50")); // reformatado ao sair
        teclar(QStringLiteral("800"));
        QCOMPARE(d.focusWidget(), d.CkAtivo);
        // Space toggles the check box, which starts ticked, so the material is saved with ativo 0.
        // Enter only moves the focus and must not toggle it back.
        QTest::keyClick(d.CkAtivo, Qt::Key_Space);
        QTest::keyClick(d.CkAtivo, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.EdNome); // Enter no último volta ao primeiro, não fecha
        QVERIFY(d.isVisible());
        // The shortcut is sent to the focused field, not to the dialog, so it has to work while
        // the user is typing.
        QTest::keyClick(d.focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(g.Mensagens.isEmpty());
        QCOMPARE(Sql(banco, QStringLiteral("SELECT nome, tipo, marca, cor, preco_kg, estoque_minimo_g, ativo "
                                           "FROM material WHERE id = ") +
                                QString::number(d.Id())),
                 QStringLiteral("PETG Verde|PLA+|Voolt|Verde|1234.5|800.0|0"));
        // Esc cancela sem gravar.
        TDlgMaterial e;
        e.Preparar(0);
        QVERIFY(MostrarAtivo(e));
        e.EdNome->setFocus();
        QTest::keyClicks(e.EdNome, QStringLiteral("Outro"));
        QTest::keyClick(e.EdNome, Qt::Key_Escape);
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(e.Id(), 0);
    }
};

// Supplies the main function that runs the slots. The .moc file is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TesteCadastros)
#include "teste_cadastros.moc"
