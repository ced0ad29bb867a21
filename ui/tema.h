#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

class QFont;
class QPalette;
class QPainter;
class QWidget;

// Cores do programa: 0xRRGGBB. Tema único e claro; nenhuma cor vem do banco nem do usuário.
using TCor = std::uint32_t;

// "Nenhuma": a parte para a qual é passada não é pintada (sem fundo ou sem borda).
// Fica fora da faixa de 24 bits, então nunca se confunde com uma cor de verdade.
inline constexpr TCor CorNenhuma = 0x1FFFFFFFu;

inline constexpr TCor CorFundoApp = 0xF4F6FA;
inline constexpr TCor CorSuperficie = 0xFFFFFF;
inline constexpr TCor CorLinha = 0xE4E7EC;
inline constexpr TCor CorBordaCampo = 0xD0D5DB;
inline constexpr TCor CorPrimaria = 0x4F46E5;
inline constexpr TCor CorPrimariaEscura = 0x4338CA;
inline constexpr TCor CorPrimariaSuave = 0xEEF2FF;
inline constexpr TCor CorPrimariaClara = 0xD9E0FC;
inline constexpr TCor CorTexto = 0x101828;
inline constexpr TCor CorTextoSuave = 0x667085;
inline constexpr TCor CorTextoFraco = 0x98A2B3;
inline constexpr TCor CorHover = 0xF8FAFC;
inline constexpr TCor CorCabecalho = 0xF9FAFB;
inline constexpr TCor CorNeutraSuave = 0xF2F4F7;
inline constexpr TCor CorPerigo = 0xD92D2D;
inline constexpr TCor CorPerigoSuave = 0xFEF3F2;
inline constexpr TCor CorPerigoBorda = 0xFECDCA;
inline constexpr TCor CorSucesso = 0x039A4E;
inline constexpr TCor CorAlerta = 0xDC6C0C; // saldo a receber, vencendo, expirado
inline constexpr TCor CorAlertaSuave = 0xFFFAEB;
inline constexpr TCor CorSucessoSuave = 0xECFDF3;
inline constexpr TCor CorInfo = 0x176FD4; // enviado, em produção, orçamentos em aberto
inline constexpr TCor CorInfoSuave = 0xEFF8FF;
inline constexpr TCor CorMenu = 0x0F172A;
inline constexpr TCor CorMenuHover = 0x1E293B;
inline constexpr TCor CorMenuTexto = 0x94A3B8;
inline constexpr TCor CorMenuSecao = 0x64748B;  // títulos de seção e textos miúdos do menu lateral
inline constexpr TCor CorMenuDivisa = 0x1E293B; // linha fina sobre fundo do menu
inline constexpr TCor CorDestaque = 0xF97316;
inline constexpr TCor CorDestaqueSuave = 0xFFF7ED;
// Campo desligado: fundo um pouco cinza, borda e texto apagados (o somente leitura fica com o texto normal).
inline constexpr TCor CorFundoDesabilitado = 0xF9FAFB;
inline constexpr TCor CorBordaDesabilitada = CorLinha;
inline constexpr TCor CorTextoDesabilitado = CorTextoFraco;
// Barra de rolagem: só o cursor aparece, na cor da borda dos campos; mais escuro sob o mouse e ao arrastar.
inline constexpr TCor CorRolagem = CorBordaCampo;
inline constexpr TCor CorRolagemAtiva = CorTextoFraco;
inline constexpr TCor CorBranco = 0xFFFFFF;
inline constexpr TCor CorPreto = 0x000000;

inline constexpr bool EhNenhuma(TCor c) {
    return c > 0xFFFFFFu;
}

QColor ParaQColor(TCor cor);      // opaca; "nenhuma" vira transparente
TCor DeQColor(const QColor& cor); // ignora o alfa
std::uint32_t CorArgb(TCor cor, int alfa);
// Mistura canal a canal: A × (1 − T) + B × T, arredondado ao inteiro mais próximo (meio para o par).
TCor MisturarCor(TCor a, TCor b, double t);

// Medidas da interface são pixels a 96 DPI; EscalaDpi converte para a tela.
int DpiTela();                 // DPI lógico da tela principal (96 sem tela)
int EscalaDpi(int n, int dpi); // N × DPI / 96, meio para longe do zero
int EscalaDpi(int n);

// Fontes: todo texto em "Inter" (no lugar da "Segoe UI"), ícones na "Material Icons".
QString FonteTexto();
QString FonteIcones();
QFont CriarFonte(double pontos, bool negrito);
void AplicarFonte(QFont& fonte, double pontos, bool negrito);
void AplicarFonte(QPainter& canvas, double pontos, TCor cor, bool negrito); // fonte e cor do texto
void AplicarFonte(QWidget* controle, double pontos, TCor cor, bool negrito);
int LarguraTexto(const QFont& fonte, const QString& texto);
// O grupo "desligado" da paleta de um campo: texto apagado sobre o fundo de campo desligado (o
// AplicarFonte pinta o texto igual em todos os grupos, e o campo desligado parecia ligado).
void AplicarCoresDesligado(QPalette& paleta);

// Pílula de status: fundo e cor do texto/ponto para uma palavra de status.
struct TCoresStatus {
    TCor Fundo;
    TCor Texto;
};
TCoresStatus CoresStatus(const QString& status);
