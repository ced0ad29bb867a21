#include "tools/captura.h"

#include "screens/frm_principal.h"
#include "screens/partida.h"
#include "tools/captura_avisos.h"
#include "tools/captura_dialogo.h"
#include "tools/captura_estoque.h"
#include "tools/captura_fatiador.h"
#include "tools/captura_manutencao.h"
#include "ui/tema.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

struct TTipoCaptura {
    bool (*Aceita)(const QString& chave);
    int (*Capturar)(TFrmPrincipal& janela, const QString& chave, const QString& arquivo);
};

// As chaves com forma própria; vale a primeira linha que aceita a chave, por isso as mais
// específicas vêm antes dos diálogos (que aceitam qualquer chave com ":"). Uma chave nova é uma linha.
const TTipoCaptura kTipos[] = {
    {EhChaveFatiador, [](TFrmPrincipal& janela, const QString&,
                         const QString& arquivo) { return CapturarFatiador(janela, arquivo); }},
    {EhChaveAviso, CapturarAvisos},
    {EhChaveAba, CapturarAba},
    {EhChaveEstoque, CapturarEstoque},
    {EhChaveManutencao, CapturarManutencao},
    {EhChaveDialogo, [](TFrmPrincipal&, const QString& chave,
                        const QString& arquivo) { return CapturarDialogo(chave, arquivo); }},
};

} // namespace

QSize LerTamanhoCaptura(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^([0-9]{3,5})x([0-9]{3,5})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    const QSize t(m.captured(1).toInt(), m.captured(2).toInt());
    return t.width() >= kLarguraMinimaJanela && t.height() >= kAlturaMinimaJanela ? t : QSize();
}

int CapturarJanela(const QString& chave, const QString& arquivo, const QSize& tamanho) {
    // Sem caixas de mensagem: uma captura roda sem ninguém para clicar; erros vão para o stderr.
    InstalarFormatacao();
    // Uma página do menu é a primeira a abrir: o painel não é lido para ser trocado em seguida.
    TPartida partida;
    if (!partida.Montar(TFrmPrincipal::EhPagina(chave) ? chave : QString())) return 1;
    TFrmPrincipal& janela = *partida.Janela;
    const QSize t = tamanho.isValid() ? tamanho : QSize(1360, 860);
    janela.resize(EscalaDpi(t.width()), EscalaDpi(t.height()));
    janela.show();
    for (const TTipoCaptura& tipo : kTipos)
        if (tipo.Aceita(chave)) return tipo.Capturar(janela, chave, arquivo);
    // A janela já abriu na página: abri-la de novo leria tudo duas vezes.
    if (chave != janela.Atual()) janela.AbrirPagina(chave);
    QApplication::processEvents();
    return GravarCaptura(&janela, arquivo);
}
