#include "data/ConnectionArgument.h"

#include <sys/stat.h>

#include <stdexcept>

#include "data/SmallFile.h"

namespace norva::data {
namespace {

std::string inlineText(const std::string& argument) {
    std::string text;
    text.reserve(argument.size());
    for (size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] == ';') {
            text += '\n';
        } else if (argument[i] == '\\' && i + 1 < argument.size() && argument[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += argument[i];
        }
    }
    return text;
}

}  // namespace

ConnectionArgument ConnectionArgument::read(const std::string& argument) {
    ConnectionArgument result;
    struct stat info {};
    if (::stat(argument.c_str(), &info) == 0) {
        SmallFile file = readSmallFile(argument, "arquivo de conexão");
        result.text = std::move(file.content);  // one copy of the password, not two
        if (file.othersMayRead)
            result.warning = "Aviso: o arquivo de conexão " + argument +
                             " pode ser lido por outros usuários e contém uma senha (chmod 600).";
        return result;
    }
    if (argument.find('=') == std::string::npos)
        throw std::runtime_error("Arquivo de conexão não encontrado: " + argument + ".");
    result.text = inlineText(argument);
    return result;
}

}  // namespace norva::data
