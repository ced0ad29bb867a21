/*
 * Writes a sample G-code to a temporary folder, has the calculator page import it and captures the
 * main window with the result. The import answers through a signal, so a local event loop holds
 * the function until then. Each step that fails before the capture returns 1 with its reason on
 * stderr.
 */
#include "tools/captura_fatiador.h"

#include "screens/frm_principal.h"
#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/pag_calculadora.h"
#include "tools/captura_dialogo.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// O começo de um G-code do Bambu Studio: dois filamentos, o total e o tempo no cabeçalho.
constexpr char kGcodeExemplo[] = R"(; HEADER_BLOCK_START
; BambuStudio 01.09.07.52
; model printing time: 2h 10m 5s; total estimated time: 2h 20m 0s
; total layer number: 87
; total filament length [mm] : 16220.11,1310.05
; total filament weight [g] : 48.38,3.91
; filament_density: 1.24,1.24
; filament_diameter: 1.75,1.75
; HEADER_BLOCK_END

; CONFIG_BLOCK_START
; filament_colour = #F2F0E8;#5FAA72
; filament_type = PLA;PLA
; CONFIG_BLOCK_END
G1 X3 Y3 E0.8
)";

int Falhar(const QString& mensagem) {
    QTextStream(stderr) << mensagem << Qt::endl;
    return 1;
}

} // namespace

bool EhChaveFatiador(const QString& chave) {
    return chave == QLatin1String("calculadora:fatiador");
}

int CapturarFatiador(TFrmPrincipal& janela, const QString& arquivo) {
    // The folder is deleted when this object is destroyed, so it has to outlive the import that
    // reads from it.
    QTemporaryDir pasta;
    const QString gcode = pasta.filePath(QStringLiteral("suporte_headset.gcode"));
    QFile f(gcode);
    if (!pasta.isValid() || !f.open(QIODevice::WriteOnly) || f.write(kGcodeExemplo) < 0)
        return Falhar(QStringLiteral("Não foi possível gravar o G-code de exemplo em %1").arg(gcode));
    // Closing flushes the buffered text to disk before the importer opens the file.
    f.close();
    janela.AbrirPagina(QStringLiteral("calculadora"));
    auto* pagina = qobject_cast<TPagCalculadora*>(janela.Pagina(QStringLiteral("calculadora")));
    // A leitura corre numa tarefa; a captura ainda não tem laço de eventos, então espera aqui por ela.
    QEventLoop espera;
    // Stays false if the page is absent or of another type, if Importar refuses the file, or if
    // the signal reports no change; all three end in the same message.
    bool mudou = false;
    if (pagina)
        QObject::connect(pagina->FImportador, &TImportadorFatiador::Importado, &espera, [&](bool m) {
            mudou = m;
            espera.quit();
        });
    if (pagina && pagina->FImportador->Importar(gcode)) espera.exec();
    if (!mudou) return Falhar(QStringLiteral("A calculadora não importou o G-code de exemplo."));
    QApplication::processEvents();
    return GravarCaptura(&janela, arquivo);
}
