#include "screens/partida.h"

#include "core/painel.h"
#include "data/banco.h"
#include "platform/instancia.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/frm_principal.h"
#include "screens/splash.h"
#include "ui/aplicacao.h"
#include "ui/sistema_widgets.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <future>
#include <memory>

namespace {

const QString kFalhaBanco = QStringLiteral("Não foi possível abrir o banco de dados.");

TInterfaceWidgets& InterfaceWidgets() {
    static TInterfaceWidgets interface;
    return interface;
}

} // namespace

void InstalarFormatacao() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TPartida::TPartida() = default;

TPartida::~TPartida() {
    Janela.reset();
    // o banco sai da referência global antes de ser liberado
    Banco = nullptr;
    BancoAberto.reset();
}

bool TPartida::Montar(const QString& paginaInicial) {
    // O banco abre (criado ou migrado, se preciso) e os números da janela são lidos numa linha de
    // execução à parte, enquanto esta mostra a abertura e monta a janela sem ler nada. O objeto do
    // banco só chega à interface (a referência global Banco) quando aquela linha terminou com ele.
    BancoAberto = std::make_unique<TBanco>();
    const bool comPainel = TFrmPrincipal::ChaveInicial(paginaInicial) == TFrmPrincipal::kChavePainel;
    std::future<TDadosIniciais> abertura = std::async(
        std::launch::async, [banco = BancoAberto.get(), comPainel, hoje = Hoje(), agora = Agora()] {
            banco->Inicializar();
            return CarregarDadosIniciais(*banco, comPainel, hoje, agora);
        });
    auto splash = std::make_unique<TFrmSplash>();
    splash->show();
    splash->Status(QStringLiteral("Abrindo banco de dados..."), 35);
    auto janela = std::make_unique<TFrmPrincipal>(paginaInicial, TFrmPrincipal::TSemBanco{});
    TDadosIniciais dados;
    try {
        dados = abertura.get();
    } catch (const EFilavanto& e) {
        janela.reset();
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
    janela->Abrir(dados);
    Janela = std::move(janela);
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
