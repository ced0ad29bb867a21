#include "ui/fontes.h"

#include <thread>

#ifdef __linux__
#include <fontconfig/fontconfig.h>
#endif

namespace {

#ifdef __linux__
// A configuração do sistema, lida como o Qt a leria, mais a regra, com a lista de fontes já montada;
// nulo se algo falhou (o Qt então lê a do sistema sozinho, como sempre).
FcConfig* LerConfiguracao() {
    static constexpr const char* kRegra = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <glob>*.woff</glob>
      <glob>*.woff2</glob>
    </rejectfont>
  </selectfont>
</fontconfig>
)";
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRegra), FcFalse) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}
#endif

} // namespace

struct TFontesDoProcesso::TLeitura {
#ifdef __linux__
    FcConfig* Config = nullptr;
    std::thread Linha{[this] { Config = LerConfiguracao(); }};
#endif
};

TFontesDoProcesso::TFontesDoProcesso() : FLeitura(std::make_unique<TLeitura>()) {}

TFontesDoProcesso::~TFontesDoProcesso() {
#ifdef __linux__
    if (!FLeitura) return;
    FLeitura->Linha.join();
    if (FLeitura->Config) FcConfigDestroy(FLeitura->Config);
#endif
}

void TFontesDoProcesso::Aplicar() {
#ifdef __linux__
    if (!FLeitura) return;
    FLeitura->Linha.join();
    // A corrente guarda a sua referência; o FcInit do Qt a encontra pronta.
    if (FLeitura->Config) {
        FcConfigSetCurrent(FLeitura->Config);
        FcConfigDestroy(FLeitura->Config);
    }
    FLeitura.reset();
#endif
}
