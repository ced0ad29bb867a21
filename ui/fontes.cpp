#include "ui/fontes.h"

#ifdef __linux__
#include <fontconfig/fontconfig.h>
#endif

void PrepararFontesDoProcesso() {
#ifdef __linux__
    // A configuração do sistema, lida como o Qt a leria, mais a regra; só então a lista de fontes
    // é montada. Ela passa a ser a configuração corrente: o FcInit do Qt a encontra pronta.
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
    if (config == nullptr) return;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRegra), FcFalse) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return;
    }
    FcConfigDestroy(config); // a corrente guarda a sua referência
#endif
}
