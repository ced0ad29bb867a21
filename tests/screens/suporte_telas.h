#pragma once

// Auxiliares dos testes de diálogos: digitar como o usuário, mostrar e ler a ordem do Tab.
#include "ui/caixa.h"
#include "ui/edit_moderno.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// Apaga o campo e digita, tecla a tecla (o filtro numérico vale).
inline void Digitar(QWidget* e, const QString& texto) {
    e->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(e)) l->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

inline bool MostrarAtivo(QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    return QTest::qWaitForWindowActive(&d);
}

// Onde o campo aparece na janela: a caixa em volta de um edit, senão o próprio controle.
inline QRect Lugar(QWidget* w) {
    QWidget* ref = w;
    if (auto* e = qobject_cast<TEditModerno*>(w))
        if (e->Caixa()) ref = e->Caixa();
    return QRect(ref->mapTo(w->window(), QPoint(0, 0)), ref->size());
}

// Os campos na ordem em que o Tab passa, a partir do primeiro, uma volta completa.
inline QList<QWidget*> OrdemDoTab(QDialog& d, QWidget* primeiro) {
    QList<QWidget*> ordem;
    primeiro->setFocus();
    QWidget* atual = d.focusWidget();
    while (atual && !ordem.contains(atual)) {
        ordem << atual;
        QTest::keyClick(atual, Qt::Key_Tab);
        atual = d.focusWidget();
    }
    return ordem;
}

// Ordem visual: de cima para baixo (linhas com até 20 px de diferença contam como a mesma) e,
// na linha, da esquerda para a direita.
inline bool EmOrdemVisual(const QList<QWidget*>& ordem, QString& falha) {
    for (qsizetype i = 1; i < ordem.size(); ++i) {
        const QRect a = Lugar(ordem[i - 1]), b = Lugar(ordem[i]);
        const bool mesmaLinha = qAbs(a.top() - b.top()) <= 20;
        const bool ok = mesmaLinha ? b.left() > a.left() : b.top() > a.top();
        if (!ok) {
            falha = QStringLiteral("%1 (%2,%3) antes de %4 (%5,%6)")
                        .arg(QString::fromLatin1(ordem[i - 1]->metaObject()->className()))
                        .arg(a.left())
                        .arg(a.top())
                        .arg(QString::fromLatin1(ordem[i]->metaObject()->className()))
                        .arg(b.left())
                        .arg(b.top());
            return false;
        }
    }
    return true;
}

// Responde ao próximo diálogo modal que aparecer (no laço de eventos dele); espera até 2 s que
// um diálogo visível diferente de `menos` esteja no topo.
inline void AoAbrirModal(std::function<void(QWidget*)> acao, QPointer<QWidget> menos = nullptr,
                         int tentativas = 200) {
    QTimer::singleShot(10, [acao, menos, tentativas] {
        QWidget* w = QApplication::activeModalWidget();
        if ((!w || !w->isVisible() || w == menos) && tentativas > 0) {
            AoAbrirModal(acao, menos, tentativas - 1);
            return;
        }
        QVERIFY(w);
        acao(w);
    });
}

// A cor do texto de um rótulo (a da paleta, que os controles trocam para mostrar estado).
inline TCor CorTextoDe(QWidget* w) {
    return DeQColor(w->palette().color(QPalette::WindowText));
}

// Página criada, construída, mostrada como janela ativa (para o foco valer) e carregada.
template <class TPag> std::unique_ptr<TPag> PaginaAtiva(int largura = 1110, int altura = 760) {
    std::unique_ptr<TPag> p(TPag::template Criar<TPag>(nullptr));
    p->resize(largura, altura);
    p->show();
    QApplication::setActiveWindow(p.get());
    if (!QTest::qWaitForWindowActive(p.get())) return nullptr;
    p->Atualizar();
    return p;
}
