#pragma once

#include "net/troca_http.h"
#include "update/info_versao.h"
#include "update/progresso.h"
#include "update/versao.h"

#include <QString>

#include <functional>

// Verificação de nova versão e download verificado do instalador. A rede roda em threads de segundo
// plano; os resultados e o progresso chegam à thread da interface pela fila de eventos, na ordem.

enum class TResultadoVerificacao {
    rvAtualizado, // a versão em execução é a publicada ou mais nova
    rvDisponivel, // há versão mais nova publicada
    rvFalha       // a verificação falhou
};

// (resultado, arquivo de versão lido, mensagem de erro). Na falha o registro vem vazio.
using TAoVerificar = std::function<void(TResultadoVerificacao, const TInfoVersao&, const QString&)>;
// (sucesso, caminho completo do instalador, mensagem de erro). Na falha o caminho vem, mas o arquivo não.
using TAoBaixar = std::function<void(bool, const QString&, const QString&)>;

// Endereço do arquivo de versão: o do site. Nos builds de teste, FILAVANTO_URL_ATUALIZACAO quando
// definida e não vazia.
QString UrlAtualizacao();

// Acrescenta "?t=" (ou "&t=", quando o endereço já tem consulta) e o número, para escapar de caches.
QString AcrescentarMarcaTempo(const QString& url, quint64 marca);

// Onde o instalador da versão é baixado: a pasta de cache só do usuário (PastaCache) +
// "Filavanto-Setup-" + versão + ".exe" no Windows ou ".deb" (o pacote Debian) nos demais. Só letras,
// dígitos, ".", "-" e "_" da versão entram no nome; o resto vira "_".
QString ArquivoInstalador(const QString& versao);

// Prazos do download do instalador: entre dois blocos o servidor pode ficar mais tempo calado que na
// verificação; sem teto total, que o instalador é grande e a rede da loja pode ser lenta.
inline constexpr TLimitesRede kLimitesDownload{10000, 60000, 0};

// Busca o arquivo de versão numa thread nova e volta na hora; `aoTerminar` roda uma vez, depois, na
// thread da interface.
void VerificarAtualizacao(TAoVerificar aoTerminar, const TLimitesRede& limites = {});

// Baixa o instalador de `info` numa thread nova e volta na hora. O arquivo é gravado à medida que chega,
// nunca além do tamanho publicado, relido para o SHA-256 e comparado ao publicado; em qualquer falha ele
// é apagado. `aoProgresso` roda
// zero ou mais vezes e `aoTerminar` uma vez, todos na thread da interface, nessa ordem.
void BaixarAtualizacao(const TInfoVersao& info, TAoProgresso aoProgresso, TAoBaixar aoTerminar,
                       const TLimitesRede& limites = kLimitesDownload);

// Entrega o instalador baixado de `info`, sem esperar por ele, depois de conferir de novo o SHA-256 (o
// arquivo pode ter mudado desde o download): no Windows ele parte em modo silencioso; no Linux o
// ajudante do pacote espera o programa fechar, confere o pacote outra vez com os privilégios de
// administrador, instala e o abre de novo. Verdadeiro quando partiu; quem chama fecha o programa em
// seguida.
bool IniciarInstalador(const QString& arquivo, const TInfoVersao& info);

// O arquivo de versão publicado: o envelope assinado (update/assinatura.h) lido como TInfoVersao.
TInfoVersao LerVersaoPublicada(const QByteArray& corpo);

// O arquivo tem o SHA-256 esperado? EAtualizacao quando não pode ser lido.
bool InstaladorConfere(const QString& arquivo, const QString& sha256);
