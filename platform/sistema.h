#pragma once

#include <QString>

// Caixas de mensagem, o "abrir" do sistema, a área de transferência, o cursor de espera e o aviso
// sonoro. O núcleo só chega a essas coisas por estas funções; quem as executa é a interface
// instalada: a janela instala a de widgets, a linha de comando a de console e os testes uma
// que grava tudo e responde o que o teste mandar.

constexpr const char* TituloAplicacao = "Filavanto";

enum class TTipoMensagem { tmInfo, tmAviso, tmErro };

class TInterfaceSistema {
public:
    virtual ~TInterfaceSistema() = default;
    virtual void Mensagem(TTipoMensagem tipo, const QString& texto) = 0;
    virtual bool Perguntar(const QString& texto) = 0;
    virtual void Abrir(const QString& caminho) = 0;
    virtual bool CopiarTexto(const QString& texto) = 0; // falso: nada foi copiado
    virtual void CursorOcupado(bool ocupado) = 0;
    virtual void Bipe() = 0;
};

// Instala a interface (sem tomar posse). nullptr volta à de console.
void InstalarInterfaceSistema(TInterfaceSistema* interface);
TInterfaceSistema& InterfaceSistema();

// Console: mensagens no stderr, Perguntar responde "não", Abrir entrega ao abridor padrão do sistema e
// o texto copiado vai para a área de transferência da sessão gráfica, quando há uma ao alcance.
TInterfaceSistema& InterfaceConsole();

void MostrarInfo(const QString& texto);
void MostrarAviso(const QString& texto);
void MostrarErro(const QString& texto);
bool Perguntar(const QString& texto); // verdadeiro só quando a resposta for "Sim"
void AbrirNoSistema(const QString& caminho);
bool CopiarParaAreaTransferencia(const QString& texto); // falso: nada foi copiado
void TocarAviso();

// Cursor de espera enquanto o objeto existir; volta ao normal mesmo quando sai por exceção.
class TCursorOcupado {
public:
    TCursorOcupado();
    ~TCursorOcupado();
    TCursorOcupado(const TCursorOcupado&) = delete;
    TCursorOcupado& operator=(const TCursorOcupado&) = delete;
};
