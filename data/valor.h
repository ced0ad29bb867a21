#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

// Valor guardado no banco, com o tipo que o SQLite devolveu: nulo, inteiro, real ou texto.
// "Vazio" é o que Escalar devolve quando a consulta não trouxe linha; os conversores o tratam
// exatamente como nulo.
enum class TTipoValor { tvVazio, tvNulo, tvInteiro, tvReal, tvTexto };

class TValor {
public:
    TValor() = default;
    TValor(int v) : FTipo(TTipoValor::tvInteiro), FInteiro(v) {}
    TValor(long v) : FTipo(TTipoValor::tvInteiro), FInteiro(v) {}
    TValor(long long v) : FTipo(TTipoValor::tvInteiro), FInteiro(v) {}
    TValor(bool v) : FTipo(TTipoValor::tvInteiro), FInteiro(v ? 1 : 0) {}
    TValor(double v) : FTipo(TTipoValor::tvReal), FReal(v) {}
    TValor(QString v) : FTipo(TTipoValor::tvTexto), FTexto(std::move(v)) {}
    TValor(const char*) = delete; // textos sempre como QString explícita

    static TValor Nulo() {
        TValor v;
        v.FTipo = TTipoValor::tvNulo;
        return v;
    }

    TTipoValor Tipo() const { return FTipo; }
    bool Vazio() const { return FTipo == TTipoValor::tvVazio; }
    bool EhNulo() const { return FTipo == TTipoValor::tvNulo || FTipo == TTipoValor::tvVazio; }
    int64_t Inteiro() const { return FInteiro; }
    double Real() const { return FReal; }
    const QString& Texto() const { return FTexto; }

    friend bool operator==(const TValor&, const TValor&) = default;

private:
    TTipoValor FTipo = TTipoValor::tvVazio;
    int64_t FInteiro = 0;
    double FReal = 0;
    QString FTexto;
};

using TParametros = std::vector<TValor>;
