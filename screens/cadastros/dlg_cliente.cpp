#include "screens/cadastros/dlg_cliente.h"

#include "core/catalogo.h"
#include "core/cpf_cnpj.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

#include <QPlainTextEdit>

namespace {

const QString kSubtitulo = QStringLiteral("Dados de contato e endereço para orçamentos e entregas");
constexpr char16_t kGlifo = 0xE77B;

} // namespace

TDlgCliente::TDlgCliente(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(720, 612);
    DefinirCabecalho(QStringLiteral("Cliente"), kSubtitulo, Glifo(kGlifo));
    EdNome = CriarEdit(FCorpo, 28, 20, 664, QStringLiteral("Nome completo / Razão social *"));
    EdDocumento = CriarEdit(FCorpo, 28, 94, 210, QStringLiteral("CPF / CNPJ"));
    EdTelefone = CriarEdit(FCorpo, 255, 94, 200, QStringLiteral("Telefone / WhatsApp"));
    EdEmail = CriarEdit(FCorpo, 472, 94, 220, QStringLiteral("E-mail"));
    EdCep = CriarEdit(FCorpo, 28, 168, 140, QStringLiteral("CEP"));
    EdRua = CriarEdit(FCorpo, 185, 168, 390, QStringLiteral("Rua / Logradouro"));
    EdNumero = CriarEdit(FCorpo, 592, 168, 100, QStringLiteral("Número"));
    EdBairro = CriarEdit(FCorpo, 28, 242, 250, QStringLiteral("Bairro"));
    EdCidade = CriarEdit(FCorpo, 295, 242, 290, QStringLiteral("Cidade"));
    CbUf = CriarCombo(FCorpo, 602, 242, 90, QStringLiteral("UF"));
    CbUf->AdicionarId(QString(), 0);
    for (const QString& uf : UFs())
        CbUf->AdicionarId(uf, 0);
    CbUf->setCurrentIndex(0);
    MmObs = CriarMemo(FCorpo, 28, 316, 664, 110, QStringLiteral("Observações"));
}

int TDlgCliente::Executar(int id) {
    TDlgCliente d;
    d.Preparar(id);
    return d.exec() == QDialog::Accepted ? d.FId : 0;
}

void TDlgCliente::Preparar(int id) {
    FId = id > 0 ? id : 0;
    if (FId == 0)
        DefinirCabecalho(QStringLiteral("Novo cliente"), kSubtitulo, Glifo(kGlifo));
    else
        Carregar();
}

void TDlgCliente::Carregar() {
    const TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM cliente WHERE id = :id"), {FId});
    if (q.Fim()) return;
    const auto texto = [&q](const char* coluna) { return q.Texto(QString::fromLatin1(coluna)); };
    EdNome->setText(texto("nome"));
    EdDocumento->setText(texto("documento"));
    EdTelefone->setText(texto("telefone"));
    EdEmail->setText(texto("email"));
    EdCep->setText(texto("cep"));
    EdRua->setText(texto("rua"));
    EdNumero->setText(texto("numero"));
    EdBairro->setText(texto("bairro"));
    EdCidade->setText(texto("cidade"));
    CbUf->SelecionarTexto(texto("uf"));
    if (CbUf->currentIndex() < 0) CbUf->setCurrentIndex(0);
    MmObs->setPlainText(texto("observacao"));
    // Texto longo carregado mostra o começo, não o fim.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
    DefinirCabecalho(QStringLiteral("Editar cliente"), EdNome->text(), Glifo(kGlifo));
}

bool TDlgCliente::Validar() {
    QString erroDocumento;
    const bool documentoValido = ValidarCpfCnpj(EdDocumento->text(), erroDocumento);
    const QString email = EdEmail->text().trimmed();
    return Exigir(!EdNome->text().trimmed().isEmpty(), QStringLiteral("Informe o nome do cliente."),
                  EdNome) &&
           Exigir(documentoValido, erroDocumento, EdDocumento) &&
           // Só a posição do "@": qualquer uma depois do primeiro caractere serve.
           Exigir(email.isEmpty() || email.indexOf(QLatin1Char('@'), 1) > 0,
                  QStringLiteral("Informe um e-mail válido."), EdEmail);
}

void TDlgCliente::Salvar() {
    const TParametros valores = {EdNome->text().trimmed(),
                                 FormatarCpfCnpj(EdDocumento->text()),
                                 FormatarTelefone(EdTelefone->text()),
                                 EdEmail->text().trimmed(),
                                 EdCep->text().trimmed(),
                                 EdRua->text().trimmed(),
                                 EdNumero->text().trimmed(),
                                 EdBairro->text().trimmed(),
                                 EdCidade->text().trimmed(),
                                 CbUf->currentText(),
                                 MmObs->toPlainText()};
    if (FId == 0) {
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, documento, telefone, email, cep, rua, numero, "
                                   "bairro, cidade, uf, observacao) VALUES (:a, :b, :c, :d, :e, :f, :g, :h, "
                                   ":i, :j, :k)"),
                    valores);
        FId = static_cast<int>(Banco->UltimoId());
    } else {
        TParametros p = valores;
        p.push_back(FId);
        Banco->Exec(QStringLiteral("UPDATE cliente SET nome = :a, documento = :b, telefone = :c, email = :d, "
                                   "cep = :e, rua = :f, numero = :g, bairro = :h, cidade = :i, uf = :j, "
                                   "observacao = :k WHERE id = :id"),
                    p);
    }
}
