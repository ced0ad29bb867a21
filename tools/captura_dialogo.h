#pragma once

#include <QString>

class QWidget;
class TFrmPrincipal;

// Captura de um diálogo sobre o banco já aberto: "cliente:ID", "material:ID", "impressora:ID",
// "produto:ID" (0 = novo), "item:DOC:N" (N a partir de 1; 0 = novo), "pix:DOC", "pagamento:DOC" e
// "estorno:DOC" (registrar e estornar um pagamento do documento), "documento:ID" (o editor do orçamento ou
// pedido), "orcamento:novo", "pedido:novo" e as caixas de mensagem com um texto de exemplo,
// "mensagem:informacao", "mensagem:aviso", "mensagem:erro" e "mensagem:pergunta". O diálogo abre sem ser
// modal, é desenhado e a imagem da própria janela vai para o arquivo. Saída: 0 gravou, 1 falhou, 2 chave ou
// id desconhecido (a razão vai para o stderr).
int CapturarDialogo(const QString& chave, const QString& arquivo);

// A chave tem a forma de uma chave de diálogo (tem ":")?
bool EhChaveDialogo(const QString& chave);

// Página com aba, "configuracoes:N" (N de 0 a 3): a janela com a página de configurações na aba N.
// Saída: 0 gravou, 1 falhou, 2 quando N não serve (a razão vai para o stderr).
int CapturarAba(TFrmPrincipal& janela, const QString& chave, const QString& arquivo);

bool EhChaveAba(const QString& chave);

// A imagem da janela no arquivo: PNG, ou BMP sem compressão quando o nome termina em ".bmp" (quem
// mede a partida não quer medir o zlib). Saída: 0 gravou, 1 não (a razão vai para o stderr).
int GravarCaptura(QWidget* janela, const QString& arquivo);
