#include "reports/kit/DesignPipelines.h"

namespace norva::reports::kit {

namespace {

void procurar(const report::Design& design, const report::PipelineRegistry& registradas, QStringList& ausentes);

void procurarNosElementos(const std::vector<std::unique_ptr<report::Element>>& elementos,
                          const report::PipelineRegistry& registradas, QStringList& ausentes) {
    for (const auto& elemento : elementos) {
        procurarNosElementos(elemento->children, registradas, ausentes);
        if (elemento->subreport) procurar(*elemento->subreport, registradas, ausentes);
    }
}

void procurar(const report::Design& design, const report::PipelineRegistry& registradas, QStringList& ausentes) {
    if (!design.pipeline.isEmpty() && !registradas.find(design.pipeline) && !ausentes.contains(design.pipeline))
        ausentes << design.pipeline;
    for (const report::Band* banda : design.bands()) procurarNosElementos(banda->elements, registradas, ausentes);
}

}  // namespace

QStringList pipelinesAusentes(const report::Design& design, const report::PipelineRegistry& registradas) {
    QStringList ausentes;
    procurar(design, registradas, ausentes);
    return ausentes;
}

}  // namespace norva::reports::kit
