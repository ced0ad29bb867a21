/*
 * Replaces the system interface during a test: calls are noted in public members for the test to
 * inspect, and answers come from queues it fills beforehand.
 */
#include "tests/suporte/gravador.h"

TGravadorSistema::TGravadorSistema() {
    InstalarInterfaceSistema(this);
}
TGravadorSistema::~TGravadorSistema() {
    InstalarInterfaceSistema(nullptr);
}

void TGravadorSistema::Mensagem(TTipoMensagem tipo, const QString& texto) {
    Mensagens.append({tipo, texto});
}

bool TGravadorSistema::Perguntar(const QString& texto) {
    Perguntas.append(texto);
    // Each answer is used up, so one queued true accepts the first question and refuses the
    // second.
    return Respostas.isEmpty() ? false : Respostas.takeFirst();
}

void TGravadorSistema::Abrir(const QString& caminho) {
    Abertos.append(caminho);
}
bool TGravadorSistema::CopiarTexto(const QString& texto) {
    Copiados.append(texto);
    return true;
}
void TGravadorSistema::CursorOcupado(bool ocupado) {
    CursorNivel += ocupado ? 1 : -1;
}
QString TGravadorSistema::EscolherArquivo(const TEscolhaArquivo& escolha) {
    Escolhas.append(escolha);
    return Arquivos.isEmpty() ? QString() : Arquivos.takeFirst();
}
