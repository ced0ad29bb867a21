/*
 * Puts sample payment and update notices on the main window and saves it as an image. The key's
 * prefix chooses the branch, and the rest is validated before the window is touched, so a bad key
 * returns 2 without changing it. The samples then go through the window's own entry points,
 * pending events are processed and GravarCaptura writes the file. Payment samples read the global
 * Banco, which must already be open.
 */
#include "tools/captura_avisos.h"

#include "data/banco.h"
#include "payments/cobranca.h"
#include "screens/avisos/aviso_atualizacao.h"
#include "screens/avisos/aviso_pagamento.h"
#include "screens/frm_principal.h"
#include "tools/captura_dialogo.h"

#include <QApplication>
#include <QTextStream>

namespace {

// EhChaveAviso and CapturarAvisos share these prefixes; the colon is included, so cutting by the
// prefix size leaves just K or the state.
const QString kPagamento = QStringLiteral("aviso-pagamento:");
const QString kAtualizacao = QStringLiteral("aviso-atualizacao:");
const QString kMaisPagamento = QStringLiteral("+pagamento");

// Returns the exit code for an unknown key, letting callers report and leave in one statement.
int Falhar(const QString& chave) {
    QTextStream(stderr) << QStringLiteral(
                               "Chave de aviso desconhecida: \"%1\". Use aviso-pagamento:K (K de 1 a 99) "
                               "ou aviso-atualizacao:ESTADO (disponivel, baixando, pronto ou erro, "
                               "com +pagamento opcional).")
                               .arg(chave)
                        << Qt::endl;
    return 2;
}

// Os K pedidos mais recentes do banco, com valores de exemplo; sem pedidos, códigos inventados.
QList<TPagamentoRecebido> PagamentosDeExemplo(int k) {
    QList<TPagamentoRecebido> lista;
    for (const TDocumentoResumo& d : DocumentosMaisNovos(*Banco, TipoPedido, k))
        lista.push_back({d.Id, QStringLiteral("PED-%1").arg(d.Numero, 4, 10, QLatin1Char('0')), d.Total});
    // Fills what the database could not supply, continuing from the current size. With k = 3 and
    // one order found, i = 1 gives PED-0013 at 175.00 and i = 2 gives PED-0014 at 200.00. The id 0
    // marks entries with no document behind them.
    for (int i = static_cast<int>(lista.size()); i < k; ++i)
        lista.push_back({0, QStringLiteral("PED-%1").arg(12 + i, 4, 10, QLatin1Char('0')), 150.0 + 25 * i});
    return lista;
}

TInfoVersao VersaoDeExemplo() {
    TInfoVersao info;
    info.Versao = QStringLiteral("2.4.0");
    info.Url = QStringLiteral("https://filavanto.com.br/download/filavanto_2.4.0_amd64.deb");
    info.Tamanho = 30512435;
    info.Novidades = {QStringLiteral("Importação do peso e do tempo direto do arquivo do fatiador"),
                      QStringLiteral("Cobrança Pix mais rápida"), QStringLiteral("Correções na impressão"),
                      QStringLiteral("Backup com um clique")};
    return info;
}

} // namespace

bool EhChaveAviso(const QString& chave) {
    return chave.startsWith(kPagamento) || chave.startsWith(kAtualizacao);
}

int CapturarAvisos(TFrmPrincipal& janela, const QString& chave, const QString& arquivo) {
    if (chave.startsWith(kPagamento)) {
        bool ok = false;
        // An empty or non-numeric rest leaves ok false, so "aviso-pagamento:" is refused just like
        // 0 or 100.
        const int k = chave.mid(kPagamento.size()).toInt(&ok);
        if (!ok || k < 1 || k > 99) return Falhar(chave);
        janela.ReceberPagamentos(PagamentosDeExemplo(k));
    } else {
        QString estado = chave.mid(kAtualizacao.size());
        // The suffix is removed before the state is looked up: "pronto+pagamento" becomes "pronto"
        // with comPagamento true.
        const bool comPagamento = estado.endsWith(kMaisPagamento);
        if (comPagamento) estado.chop(kMaisPagamento.size());
        const QStringList estados = {QStringLiteral("disponivel"), QStringLiteral("baixando"),
                                     QStringLiteral("pronto"), QStringLiteral("erro")};
        if (!estados.contains(estado)) return Falhar(chave);
        const TInfoVersao info = VersaoDeExemplo();
        // The notice is opened for every state; "disponivel" is how it first appears, so it has no
        // branch below.
        janela.MostrarAvisoAtualizacao(info);
        TAvisoAtualizacao* aviso = janela.AvisoAtualizacao();
        if (estado == estados[1]) {
            aviso->DefinirEstado(TEstadoAviso::eaBaixando);
            // Multiplying before dividing keeps the precision of the integer arithmetic: 30512435
            // * 42 / 100 gives 12815222 bytes, a bar at about 42%.
            aviso->ReceberProgresso(info.Tamanho * 42 / 100, info.Tamanho);
        } else if (estado == estados[2]) {
            aviso->ConcluirDownload(true, QStringLiteral("/tmp/filavanto_2.4.0_amd64.deb"), QString());
        } else if (estado == estados[3]) {
            aviso->ConcluirDownload(false, QString(), QStringLiteral("Tempo de conexão esgotado."));
        }
        // Comes after the update notice so that the payment is received with the other already
        // showing.
        if (comPagamento) janela.ReceberPagamentos(PagamentosDeExemplo(1));
    }
    QApplication::processEvents();
    return GravarCaptura(&janela, arquivo);
}
