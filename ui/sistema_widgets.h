#pragma once

#include "platform/sistema.h"

// Caixas de mensagem (TDlgMensagem), o "abrir" do sistema, a área de transferência, o cursor de espera e o
// aviso sonoro de verdade, com widgets. A janela a instala na partida.
class TInterfaceWidgets final : public TInterfaceSistema {
public:
    void Mensagem(TTipoMensagem tipo, const QString& texto) override;
    bool Perguntar(const QString& texto) override;
    void Abrir(const QString& caminho) override;
    bool CopiarTexto(const QString& texto) override;
    void CursorOcupado(bool ocupado) override;
    void Bipe() override;
    QString EscolherArquivo(const TEscolhaArquivo& escolha) override;
};
