/*
 * Reads and writes the store's data in row 1 of the empresa table. Loading copies the row into a
 * struct. Saving validates first, then normalizes the caller's struct in place and updates the
 * row, except for the Pix key, which has a writer of its own. The two short readers fetch one
 * column without loading the rest.
 */
#include "core/empresa.h"

#include "core/cpf_cnpj.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/erro.h"

TDadosEmpresa CarregarDadosEmpresa(TBanco& banco) {
    TDadosEmpresa e;
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM empresa WHERE id = 1"));
    // Without the row, the caller gets the struct's default values instead of an error.
    if (q.Fim()) return e;
    const auto t = [&q](const char* c) { return q.Texto(QLatin1String(c)); };
    e.NomeFantasia = t("nome_fantasia");
    e.RazaoSocial = t("razao_social");
    e.Cnpj = t("cnpj");
    e.Telefone = t("telefone");
    e.Whatsapp = t("whatsapp");
    e.Email = t("email");
    e.Instagram = t("instagram");
    e.Site = t("site");
    e.Endereco = LerEndereco(q);
    e.Logo = t("logo");
    e.ChavePix = t("chave_pix");
    return e;
}

TProblemaCadastro ValidarDadosEmpresa(const TDadosEmpresa& e) {
    // Tested trimmed, so a name made only of spaces counts as empty. The checks stop at the first
    // problem.
    if (e.NomeFantasia.trimmed().isEmpty())
        return {QStringLiteral("Informe o nome fantasia da empresa."), QStringLiteral("nome_fantasia")};
    if (QString erro; !ValidarCpfCnpj(e.Cnpj, erro)) return {erro, QStringLiteral("cnpj")};
    return {};
}

void SalvarDadosEmpresa(TBanco& banco, TDadosEmpresa& e) {
    // Comes before the first assignment, so refused data leaves the caller's struct as it was.
    ValidarDadosEmpresa(e).Exigir();
    e.NomeFantasia = e.NomeFantasia.trimmed();
    e.RazaoSocial = e.RazaoSocial.trimmed();
    e.Cnpj = FormatarCpfCnpj(e.Cnpj);
    e.Telefone = FormatarTelefone(e.Telefone);
    e.Whatsapp = FormatarTelefone(e.Whatsapp);
    e.Email = e.Email.trimmed();
    e.Instagram = e.Instagram.trimmed();
    e.Site = e.Site.trimmed();
    e.Endereco = NormalizarEndereco(e.Endereco);
    const TEndereco& a = e.Endereco;
    // It is an UPDATE, so row 1 must already exist. The struct may carry a different ChavePix; it
    // is not written here.
    banco.Exec(
        QStringLiteral("UPDATE empresa SET nome_fantasia = :a, razao_social = :b, cnpj = :c, telefone = :d, "
                       "whatsapp = :e, email = :f, instagram = :g, site = :h, cep = :i, rua = :j, "
                       "numero = :k, bairro = :l, cidade = :m, uf = :n, logo = :o WHERE id = 1"),
        {e.NomeFantasia, e.RazaoSocial, e.Cnpj, e.Telefone, e.Whatsapp, e.Email, e.Instagram, e.Site, a.Cep,
         a.Rua, a.Numero, a.Bairro, a.Cidade, a.Uf, e.Logo});
}

QString NomeFantasiaEmpresa(TBanco& banco) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT nome_fantasia FROM empresa WHERE id = 1")));
}

QString CidadeEmpresa(TBanco& banco) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT cidade FROM empresa WHERE id = 1")));
}

void DefinirChavePixEmpresa(TBanco& banco, const QString& chave) {
    banco.Exec(QStringLiteral("UPDATE empresa SET chave_pix = :c WHERE id = 1"), {chave});
}
