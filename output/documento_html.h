#pragma once

#include "core/documento.h"
#include "payments/cobranca.h"
#include "payments/recebimento.h"

#include <QString>

// A página HTML de um orçamento ou pedido: um A4 autossuficiente (logo e QR embutidos) que o
// cliente recebe em PDF, salvo na pasta de documentos e aberto no navegador.

// Acima disso o logotipo não entra na página (nem é aceito nas configurações): cada página e cada
// PDF levam a imagem inteira.
constexpr qint64 TamanhoMaximoLogo = 2 * 1024 * 1024;

struct TEmpresa {
    QString Nome, Razao, Cnpj, Telefone, Whatsapp, Email, Instagram, Site, Endereco, Logo, Pix;
};

struct TClienteDoc {
    QString Nome, Documento, Telefone, Email, Endereco;
};

QString EscaparHtml(const QString& texto);
TEmpresa CarregarEmpresa(TBanco& banco);
TClienteDoc CarregarClienteDoc(TBanco& banco, int clienteId);
QString LogoDataUri(const QString& arquivo);
QString TextoCartao(const TRecebimento& r);
QString TextoBoleto(const TRecebimento& r);
QString BlocoPagamentoHtml(TBanco& banco, const TDocumento& doc, const TRecebimento& r);

// Tudo o que a página mostra, já lido do banco, com o logo em "data:" URI e o Pix já gerado:
// a montagem da página não lê banco, arquivo nem rede.
struct TDadosPagina {
    TDocumento Documento;
    TEmpresa Empresa;
    TClienteDoc Cliente;
    TRecebimento Recebimento;
    QString Termos;
    QByteArray Logo;
    TPixGerado Pix;
};

// Pix do bloco de pagamento (vazio quando o documento não pede Pix ou já está pago); uma falha do
// Mercado Pago fica em UltimaFalhaPix.
TPixGerado PixDoDocumento(TBanco& banco, const TDocumento& doc, const TRecebimento& r);
TDadosPagina CarregarDadosPagina(TBanco& banco, int documentoId);
QByteArray MontarDocumentoHtml(const TDadosPagina& dados); // UTF-8 com BOM
void GravarDocumentoHtml(const QString& caminho, const QByteArray& pagina);

QString NomeArquivoDocumento(const TDocumento& doc, const QString& nomeCliente); // "PED-0012 - Ana.html"
QString GerarDocumentoHtml(TBanco& banco, int documentoId); // escreve o arquivo e devolve o caminho completo
// Produz a página e a abre no navegador (abrir = false só produz); devolve o caminho.
QString AbrirDocumentoHtml(TBanco& banco, int documentoId, bool abrir = true);

// Falha do Mercado Pago encontrada ao produzir um documento ou mensagem, mostrada depois.
QString& UltimaFalhaPix();
void AvisarFalhaPix();
