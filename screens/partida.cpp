#include "screens/partida.h"

#include "data/banco.h"
#include "platform/instancia.h"
#include "platform/sistema.h"
#include "screens/captura_avisos.h"
#include "screens/captura_dialogo.h"
#include "screens/captura_fatiador.h"
#include "screens/frm_principal.h"
#include "screens/splash.h"
#include "ui/aplicacao.h"
#include "ui/sistema_widgets.h"
#include "ui/tema.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <memory>

namespace {

const QString kFalhaBanco = QStringLiteral("Não foi possível abrir o banco de dados.");

// pt-BR para todo o processo, também nos controles do próprio Qt; não segue mudanças do sistema.
void InstalarFormatacao() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TInterfaceWidgets& InterfaceWidgets() {
    static TInterfaceWidgets interface;
    return interface;
}

} // namespace

TPartida::TPartida() = default;

TPartida::~TPartida() {
    Janela.reset();
    // o banco sai da referência global antes de ser liberado
    Banco = nullptr;
    BancoAberto.reset();
}

bool TPartida::Montar() {
    auto splash = std::make_unique<TFrmSplash>();
    splash->show();
    splash->Status(QStringLiteral("Abrindo banco de dados..."), 35);
    try {
        BancoAberto = std::make_unique<TBanco>();
        BancoAberto->Inicializar();
    } catch (const EFilavanto& e) {
        splash->hide();
        MostrarErro(kFalhaBanco + QStringLiteral("\r\n\r\n") + e.Mensagem());
        BancoAberto.reset();
        return false;
    }
    Banco = BancoAberto.get();
    // A conferência das páginas de um banco grande termina com a janela já aberta: achado um
    // defeito, nada foi gravado; o usuário é avisado e o programa fecha.
    TBanco::AoAcharDanificado = [](const QString& mensagem) {
        MostrarErro(kFalhaBanco + QStringLiteral("\r\n\r\n") + mensagem);
        QCoreApplication::exit(1);
    };
    splash->Status(QStringLiteral("Preparando a interface..."), 75);
    Janela = std::make_unique<TFrmPrincipal>();
    splash->Status(QStringLiteral("Pronto!"), 100);
    return true;
}

int ExecutarPrograma(TAplicacao& app, const std::optional<TAvisoInstalacao>& aviso) {
    TInstanciaUnica instancia;
    if (!instancia.Primeira()) return 0; // a outra cópia foi avisada para vir à frente
    InstalarFormatacao();
    InstalarInterfaceSistema(&InterfaceWidgets());
    TPartida partida;
    if (!partida.Montar()) return 1;
    instancia.AoAtivar([&partida] { partida.Janela->Ativar(); });
    partida.Janela->showMaximized();
    if (aviso)
        QTimer::singleShot(0, partida.Janela.get(),
                           [aviso] { InterfaceSistema().Mensagem(aviso->Tipo, aviso->Texto); });
    const int codigo = app.exec();
    InstalarInterfaceSistema(nullptr);
    return codigo;
}

int CapturarJanela(TAplicacao&, const QString& chave, const QString& arquivo) {
    // Sem caixas de mensagem: uma captura roda sem ninguém para clicar; erros vão para o stderr.
    InstalarFormatacao();
    TPartida partida;
    if (!partida.Montar()) return 1;
    partida.Janela->resize(EscalaDpi(1360), EscalaDpi(860));
    partida.Janela->show();
    if (EhChaveFatiador(chave)) return CapturarFatiador(*partida.Janela, arquivo);
    if (EhChaveAviso(chave)) return CapturarAvisos(*partida.Janela, chave, arquivo);
    const int aba = AbrirAbaDaCaptura(*partida.Janela, chave);
    if (aba > 0) return aba;
    if (aba < 0 && EhChaveDialogo(chave)) return CapturarDialogo(chave, arquivo);
    // A janela abre no painel, já carregado: abri-lo de novo leria tudo duas vezes.
    if (aba < 0 && chave != partida.Janela->Atual()) partida.Janela->AbrirPagina(chave);
    QApplication::processEvents();
    return GravarCaptura(partida.Janela.get(), arquivo);
}
