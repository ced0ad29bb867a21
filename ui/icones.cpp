#include "ui/icones.h"

namespace {

// Ordenada pelo código. O sentido de cada um vem de onde as telas o usam.
constexpr TIconeMapeado kTabela[] = {
    {0xE70D, 0xE5CF, "expand_more"},          // seta da caixa de combinação e do seletor de data
    {0xE70F, 0xE3C9, "edit"},                 // Editar
    {0xE710, 0xE145, "add"},                  // Novo, Adicionar item
    {0xE711, 0xE5CD, "close"},                // Fechar avisos
    {0xE713, 0xE8B8, "settings"},             // Configurações
    {0xE716, 0xE7FB, "people"},               // Clientes
    {0xE719, 0xE8D1, "store"},                // Canais de venda
    {0xE721, 0xE8B6, "search"},               // lupa da grade vazia
    {0xE724, 0xE89E, "open_in_new"},          // abrir o painel do Mercado Pago no navegador
    {0xE72A, 0xE5C8, "arrow_forward"},        // Converter em pedido
    {0xE72C, 0xE5D5, "refresh"},              // Limpar, Verificar atualizações, Tentar de novo
    {0xE73E, 0xE5CA, "check"},                // Salvar, Testar conexão, Instalar agora
    {0xE749, 0xE8AD, "print"},                // Impressoras, Imprimir / PDF
    {0xE74A, 0xE5D8, "arrow_upward"},         // Subir na fila
    {0xE74B, 0xE5DB, "arrow_downward"},       // Descer na fila
    {0xE74D, 0xE872, "delete"},               // Excluir, Remover
    {0xE74E, 0xE161, "save"},                 // Salvar alterações, Fazer backup agora
    {0xE77B, 0xE7FD, "person"},               // Cliente, Novo cliente
    {0xE783, 0xE001, "error_outline"},        // caixa de mensagem de erro
    {0xE787, 0xE878, "event"},                // Nova tabela datada
    {0xE790, 0xE40A, "palette"},              // Materiais
    {0xE7A7, 0xE166, "undo"},                 // Estornar
    {0xE7B8, 0xE1A1, "inventory_2"},          // Produtos
    {0xE7BA, 0xF083, "warning_amber"},        // caixa de mensagem de aviso
    {0xE7BF, 0xE8CC, "shopping_cart"},        // Pedidos
    {0xE7ED, 0xE7F6, "notifications_off"},    // Não lembrar
    {0xE80F, 0xE88A, "home"},                 // Painel
    {0xE823, 0xE8B5, "schedule"},             // A receber
    {0xE825, 0xE0AF, "business"},             // Empresa
    {0xE896, 0xF090, "download"},             // Atualizar agora, Dados e backup
    {0xE897, 0xE8FD, "help_outline"},         // caixa de pergunta
    {0xE8A5, 0xE873, "description"},          // Orçamentos, Criar orçamento
    {0xE8B7, 0xE2C7, "folder"},               // Selecionar..., pastas
    {0xE8BD, 0xE0B7, "chat"},                 // WhatsApp
    {0xE8C7, 0xEF63, "payments"},             // Faturamento, Recebimentos, pagamento recebido
    {0xE8C8, 0xE14D, "content_copy"},         // Duplicar, Copiar código
    {0xE8E5, 0xE9FC, "upload_file"},          // Importar do fatiador
    {0xE8EF, 0xEA5F, "calculate"},            // Calculadora, Calcular preço
    {0xE8FD, 0xE241, "format_list_bulleted"}, // Extrato do estoque
    {0xE90F, 0xE869, "build"},                // Pedidos em andamento (produção)
    {0xE946, 0xE001, "error_outline"},        // aviso de erro no download, Pix estornado
    {0xE9D2, 0xE85C, "assessment"},           // Relatório do MEI
    {0xE9D9, 0xEB5F, "scale"},                // Pesar bobina
    {0xEA8F, 0xE7F4, "notifications"},        // A receber e a responder, Lembrar por WhatsApp
    {0xED14, 0xEF6B, "qr_code"},              // Pix
    {0xF167, 0xE88F, "info_outline"},         // caixa de mensagem de informação
};

} // namespace

std::span<const TIconeMapeado> TabelaIcones() {
    return kTabela;
}

QString GlifoNaFonte(const QString& glifo) {
    QString saida = glifo;
    for (QChar& c : saida)
        for (const TIconeMapeado& m : kTabela)
            if (c.unicode() == m.Codigo) {
                c = QChar(m.Material);
                break;
            }
    return saida;
}
