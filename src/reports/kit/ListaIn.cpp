#include "reports/kit/ListaIn.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace norva::reports::kit {

namespace {

std::string maiusculas(std::string texto) {
    // ASCII only, so that byte positions stay those of the original text.
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return texto;
}

bool parteDeNome(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == '.' || c == '"';
}

std::string juntar(const std::vector<std::string>& valores, std::size_t de, std::size_t ate) {
    std::string lista;
    for (std::size_t i = de; i < ate; ++i) {
        if (i > de) lista += ',';
        lista += valores[i];
    }
    return lista;
}

// "(X IN (a,b) OR X IN (c,d))" for the values cut into lists of `limite`.
std::string listasRepartidas(const std::string& operando, const std::vector<std::string>& valores, std::size_t limite) {
    std::string result = "(";
    for (std::size_t de = 0; de < valores.size(); de += limite) {
        if (de > 0) result += " OR ";
        result += operando + " IN (" + juntar(valores, de, std::min(valores.size(), de + limite)) + ")";
    }
    return result + ")";
}

}  // namespace

std::string trocarPorListaIn(const std::string& texto, const std::string& padrao,
                             const std::vector<std::string>& valores, std::size_t limite) {
    if (limite == 0) throw std::invalid_argument("trocarPorListaIn: the list limit must be positive");
    const std::string padraoMaiusculo = maiusculas(padrao);
    const std::string textoMaiusculo = maiusculas(texto);
    std::string result;
    std::size_t desde = 0;
    for (;;) {
        const std::size_t achado = textoMaiusculo.find(padraoMaiusculo, desde);
        if (achado == std::string::npos) break;
        const std::size_t fim = achado + padrao.size();
        // ":id_camara" must not match the start of a longer parameter name.
        if (fim < texto.size() && parteDeNome(texto[fim]) && texto[fim] != '.') {
            result += texto.substr(desde, fim - desde);
            desde = fim;
            continue;
        }
        if (valores.size() <= limite) {
            result += texto.substr(desde, achado - desde) + " IN (" + juntar(valores, 0, valores.size()) + ")";
        } else {
            std::size_t inicio = achado;
            while (inicio > desde && parteDeNome(texto[inicio - 1])) --inicio;
            const std::string operando = texto.substr(inicio, achado - inicio);
            if (operando.empty()) throw std::invalid_argument("trocarPorListaIn: no operand before \"" + padrao + "\"");
            result += texto.substr(desde, inicio - desde) + listasRepartidas(operando, valores, limite);
        }
        desde = fim;
    }
    return result + texto.substr(desde);
}

}  // namespace norva::reports::kit
