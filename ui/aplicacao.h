#pragma once

#include <QApplication>

// Identificador do programa na área de trabalho: o nome do atalho (.desktop), dos ícones e dos
// metadados do pacote.
constexpr const char* IdAreaDeTrabalho = "br.com.filavanto.Filavanto";

// O objeto da aplicação. Toda exceção que escapa de um tratador de evento (um clique, um timer)
// chega aqui, vira a caixa "Ocorreu um erro inesperado:" e o programa segue.
class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* destino, QEvent* evento) override;
};

// Texto da caixa de erro inesperado para uma mensagem.
QString TextoErroInesperado(const QString& mensagem);
