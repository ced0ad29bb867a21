/*
 * Serves the program's requests to the user and desktop through Qt. Dialogs live on the stack,
 * take the active window as parent and run with exec(), so the caller waits for the answer. No
 * object state links the calls; only the wait cursor persists, on Qt's application-wide stack.
 */
#include "ui/sistema_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QString Titulo() {
    return QString::fromLatin1(TituloAplicacao);
}

} // namespace

void TInterfaceWidgets::Mensagem(TTipoMensagem tipo, const QString& texto) {
    QMessageBox caixa(tipo == TTipoMensagem::tmErro    ? QMessageBox::Critical
                      : tipo == TTipoMensagem::tmAviso ? QMessageBox::Warning
                                                       : QMessageBox::Information,
                      Titulo(), texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.setTextFormat(Qt::PlainText); // o texto é mostrado como está, nunca como HTML
    caixa.exec();
}

bool TInterfaceWidgets::Perguntar(const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, Titulo(), texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    caixa.setTextFormat(Qt::PlainText);
    caixa.setDefaultButton(QMessageBox::No);
    // Only the caption changes; the button keeps its Yes identity, which the final comparison
    // relies on.
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    // Esc or closing the box counts as No, the only button with a rejecting role, so it yields
    // false.
    return caixa.exec() == QMessageBox::Yes;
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

void TInterfaceWidgets::CursorOcupado(bool ocupado) {
    // Override cursors stack: after two calls with true, one false still leaves the wait cursor
    // showing, so calls must be paired.
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TInterfaceWidgets::Bipe() {
    QApplication::beep();
}

QString TInterfaceWidgets::EscolherArquivo(const TEscolhaArquivo& escolha) {
    QFileDialog janela(QApplication::activeWindow(), escolha.Titulo, escolha.Proposto, escolha.Filtro);
    janela.setAcceptMode(escolha.Salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening requires an existing file.
    janela.setFileMode(escolha.Salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    janela.setDefaultSuffix(escolha.Sufixo);
    // Cancelling yields an empty string, which is how callers recognise it.
    if (janela.exec() != QDialog::Accepted || janela.selectedFiles().isEmpty()) return {};
    return janela.selectedFiles().constFirst();
}
