#pragma once

// Guarda a ordem em que o programa falou com o sistema (aviso, abrir, copiar...) e repassa
// tudo ao gravador: o gravador diz o quê, esta lista diz em que ordem.
#include "tests/suporte/gravador.h"

#include <QStringList>

class TOrdemSistema final : public TInterfaceSistema {
public:
    explicit TOrdemSistema(TGravadorSistema& gravador) : FGravador(gravador) {
        InstalarInterfaceSistema(this);
    }
    ~TOrdemSistema() override { InstalarInterfaceSistema(&FGravador); }

    void Mensagem(TTipoMensagem tipo, const QString& texto) override {
        Eventos << (tipo == TTipoMensagem::tmInfo    ? QStringLiteral("info")
                    : tipo == TTipoMensagem::tmAviso ? QStringLiteral("aviso")
                                                     : QStringLiteral("erro"));
        FGravador.Mensagem(tipo, texto);
    }
    bool Perguntar(const QString& texto) override { return FGravador.Perguntar(texto); }
    void Abrir(const QString& caminho) override {
        Eventos << QStringLiteral("abrir");
        FGravador.Abrir(caminho);
    }
    bool CopiarTexto(const QString& texto) override {
        Eventos << QStringLiteral("copiar");
        return FGravador.CopiarTexto(texto);
    }
    void CursorOcupado(bool ocupado) override { FGravador.CursorOcupado(ocupado); }
    void Bipe() override { FGravador.Bipe(); }

    QStringList Eventos;

private:
    TGravadorSistema& FGravador;
};
