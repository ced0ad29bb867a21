#pragma once

#include <QString>

// Caixas de mensagem, o "abrir" do sistema, a área de transferência, o cursor de espera e o aviso
// sonoro. O núcleo só chega a essas coisas por estas funções; quem as executa é a interface
// instalada: a janela instala a de widgets, a linha de comando a de console e os testes uma
// que grava tudo e responde o que o teste mandar.

constexpr const char* TituloAplicacao = "Filavanto";

enum class TTipoMensagem { tmInfo, tmAviso, tmErro };

// Uma janela de escolher arquivo: um que existe, para abrir, ou onde salvar (a janela pede a
// confirmação antes de sobrescrever um arquivo que já existe).
struct TEscolhaArquivo {
    bool Salvar = false;
    QString Titulo;
    QString Filtro;   // "Imagens (*.png *.jpg)"
    QString Sufixo;   // ao salvar, a extensão posta num nome sem nenhuma ("db")
    QString Proposto; // caminho ou nome já preenchido
};

class TInterfaceSistema {
public:
    virtual ~TInterfaceSistema() = default;
    virtual void Mensagem(TTipoMensagem tipo, const QString& texto) = 0;
    virtual bool Perguntar(const QString& texto) = 0;
    virtual void Abrir(const QString& caminho) = 0;
    virtual bool CopiarTexto(const QString& texto) = 0; // falso: nada foi copiado
    virtual void CursorOcupado(bool ocupado) = 0;
    virtual void Bipe() = 0;
    // O caminho escolhido; vazio quando o usuário desiste. Sem janela (console), desiste.
    virtual QString EscolherArquivo(const TEscolhaArquivo&) { return {}; }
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
QString EscolherArquivo(const TEscolhaArquivo& escolha);

// Cursor de espera enquanto o objeto existir; volta ao normal mesmo quando sai por exceção.
class TCursorOcupado {
public:
    TCursorOcupado();
    ~TCursorOcupado();
    TCursorOcupado(const TCursorOcupado&) = delete;
    TCursorOcupado& operator=(const TCursorOcupado&) = delete;
};
