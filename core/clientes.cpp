/*
 * Validates, stores and deletes client rows, and answers the searches, counts and contact lookups
 * made on them. Saving normalises the caller's record in place before writing, so the object and
 * the row agree afterwards. The paged list and the quick search share the two pattern helpers,
 * where a null pattern switches off one branch of the WHERE, because LIKE NULL is never true.
 * Deletion depends on the documents that point to the client, counted in the same transaction as
 * the DELETE.
 */
#include "core/clientes.h"

#include "core/cpf_cnpj.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/erro.h"

#include <algorithm>

namespace {

QString PadraoBusca(const QString& filtro) {
    // An empty filter becomes "%%", which matches every non-null text; this is how an empty search
    // lists everyone by name.
    return QLatin1Char('%') + filtro + QLatin1Char('%');
}

// Busca sem letra nem dígito não procura no documento (senão "%%" acharia todos).
TValor PadraoDocumento(const QString& filtro) {
    // The pattern is meant for the column with its punctuation removed: "ABC345" becomes
    // "%ABC345%" and is found inside 12ABC34501DE35.
    const QString n = NormalizarCpfCnpj(filtro);
    return n.isEmpty() ? TValor::Nulo() : TValor(PadraoBusca(n));
}

} // namespace

TProblemaCadastro ValidarCliente(const TCliente& c) {
    if (c.Nome.trimmed().isEmpty())
        return {QStringLiteral("Informe o nome do cliente."), QStringLiteral("nome")};
    if (QString erro; !ValidarCpfCnpj(c.Documento, erro)) return {erro, QStringLiteral("documento")};
    // The e-mail is optional, and it is tested trimmed because SalvarCliente stores it trimmed.
    if (const QString email = c.Email.trimmed(); !email.isEmpty() && !EmailValido(email))
        return {QStringLiteral("Informe um e-mail válido."), QStringLiteral("email")};
    return {};
}

bool CarregarCliente(TBanco& banco, int id, TCliente& c) {
    c = TCliente{};
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM cliente WHERE id = :id"), {id});
    if (q.Fim()) return false;
    const auto texto = [&q](const char* coluna) { return q.Texto(QLatin1String(coluna)); };
    c.Id = id;
    c.Nome = texto("nome");
    c.Documento = texto("documento");
    c.Telefone = texto("telefone");
    c.Email = texto("email");
    c.Endereco = LerEndereco(q);
    c.Observacao = texto("observacao");
    return true;
}

void SalvarCliente(TBanco& banco, TCliente& c) {
    // Checked before any field is touched, so a rejected record still holds the text the caller
    // passed in.
    ValidarCliente(c).Exigir();
    c.Nome = c.Nome.trimmed();
    c.Documento = FormatarCpfCnpj(c.Documento);
    c.Telefone = FormatarTelefone(c.Telefone);
    c.Email = c.Email.trimmed();
    c.Endereco = NormalizarEndereco(c.Endereco);
    const TEndereco& e = c.Endereco;
    // The values carry no names and are matched to the placeholders by order, so this list must
    // follow the column order of both statements. `e.Cep` is the fifth value and goes to :e.
    TParametros valores = {c.Nome,   c.Documento, c.Telefone, c.Email, e.Cep,       e.Rua,
                           e.Numero, e.Bairro,    e.Cidade,   e.Uf,    c.Observacao};
    if (c.Id == 0) {
        banco.Exec(QStringLiteral("INSERT INTO cliente (nome, documento, telefone, email, cep, rua, numero, "
                                  "bairro, cidade, uf, observacao) VALUES (:a, :b, :c, :d, :e, :f, :g, :h, "
                                  ":i, :j, :k)"),
                   valores);
        // Read straight after the INSERT, before another one can change the last id.
        c.Id = static_cast<int>(banco.UltimoId());
    } else {
        // The id goes last because :id is the twelfth placeholder of the UPDATE, after :a to :k.
        valores.push_back(c.Id);
        banco.Exec(QStringLiteral("UPDATE cliente SET nome = :a, documento = :b, telefone = :c, email = :d, "
                                  "cep = :e, rua = :f, numero = :g, bairro = :h, cidade = :i, uf = :j, "
                                  "observacao = :k WHERE id = :id"),
                   valores);
    }
}

std::vector<TNomeCliente> ListarNomesClientes(TBanco& banco) {
    std::vector<TNomeCliente> lista;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT id, nome FROM cliente ORDER BY nome COLLATE NOCASE"));
         !q.Fim(); q.Proximo())
        lista.push_back({static_cast<int>(q.Inteiro(QStringLiteral("id"))), q.Texto(QStringLiteral("nome"))});
    return lista;
}

// Builds the query in pieces, so that the same columns and filter serve both the paged reading and
// ListarClientes.
TListaPaginada ListaPaginadaClientes(const QString& filtro) {
    TListaPaginada l;
    // The COALESCE calls matter because joining text to NULL gives NULL: "Santos" without a UF
    // stays "Santos", and with "SP" it becomes "Santos/SP". The two subqueries are computed per
    // client, so someone without orders still appears, with 0 orders and a total of 0.
    l.Colunas = QStringLiteral(
        "SELECT c.id, c.nome, c.telefone, c.email, TRIM(COALESCE(c.cidade, '') || CASE WHEN "
        "COALESCE(c.uf, '') <> '' THEN '/' || c.uf ELSE '' END) AS cidade_uf, (SELECT COUNT(*) FROM "
        "documento d WHERE d.cliente_id = c.id AND d.tipo = 'P' AND d.status <> 'Cancelado') AS pedidos, "
        "(SELECT COALESCE(SUM(d.total), 0) FROM documento d WHERE d.cliente_id = c.id AND d.tipo = 'P' "
        "AND d.status <> 'Cancelado') AS total");
    l.DeOnde =
        QStringLiteral(" FROM cliente c WHERE (c.nome LIKE :b OR c.telefone LIKE :b OR c.documento LIKE :b "
                       "OR c.cidade LIKE :b "
                       "OR REPLACE(REPLACE(REPLACE(c.documento, '.', ''), '/', ''), '-', '') LIKE :d)");
    l.Chave = QStringLiteral("c.nome COLLATE NOCASE");
    l.Id = QStringLiteral("c.id");
    // Two values are enough: :b appears several times but is one parameter, numbered before :d.
    // The document is compared both as stored, with :b, and without punctuation, with :d.
    l.Parametros = {PadraoBusca(filtro), PadraoDocumento(filtro)};
    return l;
}

TConsulta ListarClientes(TBanco& banco, const QString& filtro) {
    const TListaPaginada l = ListaPaginadaClientes(filtro);
    return banco.Abrir(l.Colunas + l.DeOnde + QStringLiteral(" ORDER BY ") + l.Chave, l.Parametros);
}

std::vector<TClienteAchado> ProcurarClientes(TBanco& banco, const QString& texto, int limite) {
    // O telefone só por um texto sem letras: "Cliente 0" procura nomes, não telefones com zero.
    const QString digitos = SomenteDigitos(texto);
    const bool semLetras = std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetter(); });
    // "11 98" searches for "%1198%" in phones stripped of brackets, spaces, hyphens and plus
    // signs. "Ana 11" contains letters, so the phone branch gets NULL and matches nothing.
    const TValor telefone = digitos.isEmpty() || !semLetras ? TValor::Nulo() : TValor(PadraoBusca(digitos));
    std::vector<TClienteAchado> achados;
    banco.Percorrer(
        QStringLiteral("SELECT id, nome, documento, telefone FROM cliente c WHERE c.nome LIKE :b OR "
                       "REPLACE(REPLACE(REPLACE(c.documento, '.', ''), '/', ''), '-', '') LIKE :d OR "
                       "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(c.telefone, '(', ''), ')', ''), ' ', ''), "
                       "'-', ''), '+', "
                       "'') LIKE :f ORDER BY c.nome COLLATE NOCASE LIMIT :lim"),
        {PadraoBusca(texto), PadraoDocumento(texto), telefone, limite}, [&achados](const TConsulta& q) {
            // Cells are read by position, so the order id, nome, documento, telefone in the SELECT
            // must be kept.
            achados.push_back({static_cast<int>(ValorParaInteiro(q.Celula(0))), ValorParaTexto(q.Celula(1)),
                               ValorParaTexto(q.Celula(2)), ValorParaTexto(q.Celula(3))});
        });
    return achados;
}

QString NomeDoCliente(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT nome FROM cliente WHERE id = :id"), {id}));
}

std::unordered_map<int, TContatoCliente> ContatosDosClientes(TBanco& banco, const std::vector<int>& ids) {
    std::unordered_map<int, TContatoCliente> contatos;
    if (ids.empty()) return contatos;
    // The ids travel as one JSON parameter, so the statement stays the same for any number of
    // them. In SQLite, CROSS JOIN keeps the left table as the outer loop, so the id list drives
    // the search in cliente. A repeated id just rewrites the same map entry.
    banco.Percorrer(
        QStringLiteral("SELECT c.id, c.nome, c.telefone FROM json_each(:ids) j CROSS JOIN cliente c "
                       "ON c.id = j.value"),
        {IdsEmJson(ids)}, [&contatos](const TConsulta& q) {
            contatos[static_cast<int>(ValorParaInteiro(q.Celula(0)))] = {ValorParaTexto(q.Celula(1)),
                                                                         ValorParaTexto(q.Celula(2))};
        });
    return contatos;
}

// Broader than the order count in the client list, which takes only type 'P' and skips cancelled
// ones. A client shown with 0 orders can therefore still have documents here and be refused
// deletion.
int64_t DocumentosDoCliente(TBanco& banco, int id) {
    return ValorParaInteiro(
        banco.Escalar(QStringLiteral("SELECT COUNT(*) FROM documento WHERE cliente_id = :id"), {id}));
}

QString MotivoParaNaoExcluirCliente(TBanco& banco, int id) {
    const int64_t n = DocumentosDoCliente(banco, id);
    return n > 0 ? QStringLiteral("Este cliente possui %1 orçamento(s)/pedido(s) e não pode ser excluído.")
                       .arg(n)
                 : QString();
}

void ExcluirCliente(TBanco& banco, int id) {
    // A contagem e a exclusão juntas: um documento gravado por outro processo no meio não fica sem cliente.
    TTransacao t(banco);
    // The throw leaves before both the DELETE and Confirmar, so nothing has been written at that
    // point.
    if (const QString motivo = MotivoParaNaoExcluirCliente(banco, id); !motivo.isEmpty())
        throw EFilavanto(motivo);
    banco.Exec(QStringLiteral("DELETE FROM cliente WHERE id = :id"), {id});
    t.Confirmar();
}

QString TelefoneDoCliente(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT telefone FROM cliente WHERE id = :id"), {id}));
}

QString EmailDoCliente(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT email FROM cliente WHERE id = :id"), {id}));
}
