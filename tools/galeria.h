#pragma once

#include <QString>

#include <functional>

class QWidget;

// Galeria de controles: "filavanto --galeria ARQUIVO.png" monta cada controle em cada estado,
// lado a lado, e grava tudo num PNG. Funciona sem tela (QT_QPA_PLATFORM=offscreen).
//
// Cada seção vem de um arquivo tools/galeria_*.cpp, que a registra com
//     static const bool registrada = RegistrarSecaoGaleria({ordem, chave, titulo, criar, preparar});
// sem editar nenhum outro arquivo. As seções aparecem pela ordem.

struct TSecaoGaleria {
    int Ordem;
    QString Chave;  // "botoes", "grade", "dialogo"...
    QString Titulo; // título mostrado acima da seção
    // Cria o conteúdo da seção dentro de pai (ainda oculto); devolve o widget já no tamanho.
    std::function<QWidget*(QWidget* pai)> Criar;
    // Opcional: roda com a janela visível e ativa (foco, por exemplo), antes da captura.
    std::function<void(QWidget* conteudo)> Preparar = {};
};

bool RegistrarSecaoGaleria(TSecaoGaleria secao);

// 0 gravado, 1 falha ao gravar (mensagem no stderr).
int GerarGaleria(const QString& arquivo);
