#pragma once

#include <QComboBox>

// Lista suspensa sem digitação, com um id inteiro ao lado de cada item; o programa desenha
// a face fechada e os itens. Id 0 quer dizer "nenhum registro".
class TComboModerno : public QComboBox {
    Q_OBJECT

public:
    explicit TComboModerno(QWidget* pai = nullptr);

    void AdicionarId(const QString& texto, int id);
    int IdSelecionado() const; // 0 sem seleção
    void SelecionarId(int id); // id que nenhum item tem: fica sem seleção
    // Primeiro item com o mesmo texto (só A–Z sem diferença de caixa); se não houver, acrescenta
    // o texto como item de id 0 e o seleciona; texto vazio limpa a seleção.
    void SelecionarTexto(const QString& texto);

    // Comparação de SelecionarTexto: letras acentuadas precisam ser iguais.
    static bool MesmoTextoAscii(const QString& a, const QString& b);

protected:
    void paintEvent(QPaintEvent*) override;
};
