#include "core/producao.h"

#include "core/estoque.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"

namespace {

// O que cada item do documento tira do estoque, com o código do pedido e a descrição.
std::vector<TRetirada> RetiradasDosItens(TBanco& banco, int documentoId, const QString& codigo) {
    std::vector<TRetirada> alvo;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT id, descricao, material_id, peso_g, quantidade, "
                                        "taxa_falha FROM documento_item WHERE documento_id = :d AND "
                                        "material_id IS NOT NULL ORDER BY id"),
                         {documentoId});
         !q.Fim(); q.Proximo())
        alvo.push_back(
            {static_cast<int>(q.Inteiro(QStringLiteral("id"))),
             static_cast<int>(q.Inteiro(QStringLiteral("material_id"))),
             GramasDoItem(q.Numero(QStringLiteral("peso_g")), q.Numero(QStringLiteral("quantidade")),
                          q.Numero(QStringLiteral("taxa_falha"))),
             codigo + QStringLiteral(" \u00B7 ") + q.Texto(QStringLiteral("descricao"))});
    return alvo;
}

} // namespace

bool StatusJaProduzido(const QString& status) {
    return status == StatusEmProducao || status == StatusPosProcessamento || status == StatusPronto ||
           status == StatusEntregue;
}

void AplicarEfeitosDoStatus(TBanco& banco, int documentoId, const QString& statusAntes) {
    const TConsulta d =
        banco.Abrir(QStringLiteral("SELECT tipo, numero, status, producao_em FROM documento WHERE id = :id"),
                    {documentoId});
    if (d.Fim() || d.Texto(QStringLiteral("tipo")) != TipoPedido) return;
    const QString codigo = FormatarCodigo(TipoPedido, d.Inteiro(QStringLiteral("numero")));
    const QString status = d.Texto(QStringLiteral("status"));
    const bool tirou = !d.Nulo(QStringLiteral("producao_em"));
    if (status == StatusCancelado) {
        if (tirou)
            banco.Exec(QStringLiteral("UPDATE documento SET producao_em = NULL WHERE id = :id"),
                       {documentoId});
        AcertarRetiradas(banco, documentoId, {}, codigo + QStringLiteral(" cancelado"));
        return;
    }
    if (!tirou) {
        // Só a chegada à produção tira; quem já estava produzido antes (um banco de antes do estoque)
        // não tem o que acertar.
        if (!StatusJaProduzido(status) || StatusJaProduzido(statusAntes)) return;
        banco.Exec(QStringLiteral("UPDATE documento SET producao_em = :q WHERE id = :id"),
                   {MomentoDosMovimentos().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), documentoId});
    }
    AcertarRetiradas(banco, documentoId, RetiradasDosItens(banco, documentoId, codigo),
                     codigo + QStringLiteral(" \u00B7 item retirado do pedido"));
}

void DesfazerEfeitosDoDocumento(TBanco& banco, int documentoId) {
    const TConsulta d =
        banco.Abrir(QStringLiteral("SELECT tipo, numero FROM documento WHERE id = :id"), {documentoId});
    if (d.Fim()) return;
    const QString codigo =
        FormatarCodigo(d.Texto(QStringLiteral("tipo")), d.Inteiro(QStringLiteral("numero")));
    AcertarRetiradas(banco, documentoId, {}, codigo + QStringLiteral(" excluído"));
}

void MudarStatusDocumento(TBanco& banco, int id, const QString& status) {
    TTransacao t(banco);
    const TConsulta d =
        banco.Abrir(QStringLiteral("SELECT tipo, status FROM documento WHERE id = :id"), {id});
    if (d.Fim()) throw EStatusInvalido(QStringLiteral("Documento não encontrado: %1.").arg(id));
    const QString tipo = d.Texto(QStringLiteral("tipo"));
    const QString antes = d.Texto(QStringLiteral("status"));
    const QStringList& validos = StatusDoTipo(tipo);
    if (!validos.contains(status))
        throw EStatusInvalido(
            QStringLiteral("Status \"%1\" não existe para %2. Use: %3.")
                .arg(status, tipo == TipoPedido ? QStringLiteral("pedido") : QStringLiteral("orçamento"),
                     validos.join(QStringLiteral(", "))));
    if (status != antes)
        banco.Exec(QStringLiteral("UPDATE documento SET status = :s WHERE id = :id"), {status, id});
    AplicarEfeitosDoStatus(banco, id, antes);
    t.Confirmar();
}
