#include "cli/comandos.h"
#include "core/formatacao.h"
#include "update/atualizacao.h"

#include <QEventLoop>

// Verificação e download da atualização sem janela. Nunca inicia o instalador: só deixa o arquivo
// verificado e mostra onde ele está.

namespace {

struct TVerificacao {
    TResultadoVerificacao Resultado = TResultadoVerificacao::rvFalha;
    TInfoVersao Info;
    QString Erro;
};

// A linha de comando não tem janela: o laço de eventos daqui faz as vezes do da interface, que é onde
// os resultados chegam.
TVerificacao Verificar() {
    TVerificacao v;
    QEventLoop laco;
    VerificarAtualizacao([&](TResultadoVerificacao resultado, const TInfoVersao& info, const QString& erro) {
        v = {resultado, info, erro};
        laco.quit();
    });
    laco.exec();
    return v;
}

QString FormatarMB(qint64 bytes) {
    return FormatarNumero(double(bytes) / 1024.0 / 1024.0, 1) + QStringLiteral(" MB");
}

// "baixando 42% (12,3 MB de 29,1 MB)" com o total conhecido (do servidor ou do arquivo de versão);
// "baixando 3,4 MB" sem ele.
QString LinhaProgresso(qint64 recebidos, qint64 total) {
    if (total <= 0) return QStringLiteral("baixando ") + FormatarMB(recebidos);
    const int64_t pct = ArredondarPar(100.0 * double(recebidos) / double(total));
    return QStringLiteral("baixando %1% (%2 de %3)").arg(pct).arg(FormatarMB(recebidos), FormatarMB(total));
}

int Falha(TContextoCli& ctx, const QString& erro) {
    ctx.Out.flush();
    ctx.Err << QStringLiteral("falha: ") << erro << Qt::endl;
    return 1;
}

int Baixar(TContextoCli& ctx, const TInfoVersao& info) {
    bool ok = false;
    QString destino;
    QString erro;
    QEventLoop laco;
    BaixarAtualizacao(
        info,
        [&](qint64 recebidos, qint64 total) {
            ctx.Out << LinhaProgresso(recebidos, total > 0 ? total : info.Tamanho) << Qt::endl;
        },
        [&](bool sucesso, const QString& arquivo, const QString& mensagem) {
            ok = sucesso;
            destino = arquivo;
            erro = mensagem;
            laco.quit();
        });
    laco.exec();
    if (!ok) return Falha(ctx, erro);
    ctx.Out << destino << Qt::endl;
    return 0;
}

int ComandoAtualizacao(TContextoCli& ctx) {
    const QString acao = ctx.Args.Posicional(QStringLiteral("a ação (verificar ou baixar)"));
    ctx.Args.Terminar();
    const bool baixar = acao == QLatin1String("baixar");
    if (!baixar && acao != QLatin1String("verificar"))
        throw EUsoInvalido(QStringLiteral("Ação desconhecida: %1 (use verificar ou baixar).").arg(acao));

    const TVerificacao v = Verificar();
    switch (v.Resultado) {
    case TResultadoVerificacao::rvFalha:
        return Falha(ctx, v.Erro);
    case TResultadoVerificacao::rvAtualizado:
        ctx.Out << QStringLiteral("atualizado ") << v.Info.Versao << Qt::endl;
        return 0;
    case TResultadoVerificacao::rvDisponivel:
        ctx.Out << QStringLiteral("disponivel ") << v.Info.Versao << Qt::endl;
        return baixar ? Baixar(ctx, v.Info) : 0;
    }
    return 1;
}

const char* const kAjuda = R"(uso: filavanto-cli atualizacao verificar
     filavanto-cli atualizacao baixar

verificar  consulta a versão publicada: "atualizado VERSÃO" ou "disponivel VERSÃO"
baixar     o mesmo e, com versão nova, baixa o instalador (o progresso em "baixando ..."), confere o
           SHA-256 e mostra o caminho do arquivo. Nunca o instala.

Uma falha sai no stderr como "falha: MOTIVO", com código 1. Não tem opções.
)";

const TRegistroComando
    registro("atualizacao", "verificar: consulta a versão publicada; baixar: baixa e confere o instalador",
             kAjuda, ComandoAtualizacao);

} // namespace
