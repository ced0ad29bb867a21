/*
 * Implements the system interface with Qt widgets: messages and questions go to the message box
 * functions, and the rest to desktop, clipboard, cursor and file dialog services. It holds no
 * state of its own.
 */
#include "ui/sistema_widgets.h"

#include "ui/dlg_mensagem.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

void TInterfaceWidgets::Mensagem(TTipoMensagem tipo, const QString& texto) {
    MostrarCaixaMensagem(tipo, texto);
}

bool TInterfaceWidgets::Perguntar(const QString& texto) {
    return PerguntarNaCaixa(texto);
}

void TInterfaceWidgets::Abrir(const QString& caminho) {
    // arquivo local vira endereço de arquivo; o resto (https://...) vai como endereço
    const QUrl url =
        QFileInfo::exists(caminho) ? QUrl::fromLocalFile(caminho) : QUrl(caminho, QUrl::StrictMode);
    QDesktopServices::openUrl(url);
}

bool TInterfaceWidgets::CopiarTexto(const QString& texto) {
    QGuiApplication::clipboard()->setText(texto);
    return true;
}

// Qt stacks override cursors, so each call with true needs a matching call with false; nested
// pairs keep the wait cursor until the outermost one ends.
void TInterfaceWidgets::CursorOcupado(bool ocupado) {
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TInterfaceWidgets::Bipe() {
    QApplication::beep();
}

// Blocks until the dialog closes. Cancelling returns an empty string, which callers must treat as
// no choice.
QString TInterfaceWidgets::EscolherArquivo(const TEscolhaArquivo& escolha) {
    QFileDialog janela(QApplication::activeWindow(), escolha.Titulo, escolha.Proposto, escolha.Filtro);
    janela.setAcceptMode(escolha.Salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    janela.setFileMode(escolha.Salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt adds this suffix when the typed name has none.
    janela.setDefaultSuffix(escolha.Sufixo);
    if (janela.exec() != QDialog::Accepted || janela.selectedFiles().isEmpty()) return {};
    return janela.selectedFiles().constFirst();
}
