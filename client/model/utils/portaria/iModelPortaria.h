#pragma once

#include "model/utils/proposta/TModelUtilsLote.h"
#include "model/utils/proposta/iModelProgresso.h"

#include <QString>
#include <memory>

// Operations on resolutions. Setters keep their value and return the object.
// Writes are atomic: a failure leaves nothing of the operation written.

// Copy of a resolution under a new description, with its parameters (runs on
// a background thread).
class iModelPortariaSalvarComo {
public:
    virtual ~iModelPortariaSalvarComo() = default;
    // Returns the new resolution's code. Raises "Erro ao criar portaria.
    // Retorno do servidor: " + message for any failure; nothing is written
    // then. The bar is shown only when there are parameters to copy.
    virtual int CriarPortaria() = 0;
    virtual iModelPortariaSalvarComo &OldIdPortaria(const QString &AValue) = 0;
    virtual iModelPortariaSalvarComo &Progresso(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual iModelPortariaSalvarComo &Descricao(const QString &AValue) = 0;
};

// The parameter part of the copy: reads the source's parameters and adds
// their inserts (description, unit and methodology included) to the batch.
class iModelPortariaSalvarComoParametro {
public:
    virtual ~iModelPortariaSalvarComoParametro() = default;
    // Raises "Erro ao pesquisar parâmetros da portaria. Retorno do servidor: "
    // + message when the read fails.
    virtual void CopiarParametros() = 0;
    virtual iModelPortariaSalvarComoParametro &Progresso(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual iModelPortariaSalvarComoParametro &OldIdPortaria(const QString &AValue) = 0;
    virtual iModelPortariaSalvarComoParametro &NewIdPortaria(const TChave &AValue) = 0;
    virtual iModelPortariaSalvarComoParametro &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
};

class iModelPortariaExcluirParams {
public:
    virtual ~iModelPortariaExcluirParams() = default;
    virtual iModelPortariaExcluirParams &Codigo(const QString &AValue) = 0;
    // Deletes every parameter of the resolution. Raises "Erro ao deletar
    // parâmetros da portaria. Retorno do servidor: " + message.
    virtual void Excluir() = 0;
};

// The model factory's Portaria().
class iModelPortariaFactory {
public:
    virtual ~iModelPortariaFactory() = default;
    virtual std::shared_ptr<iModelPortariaExcluirParams> ExcluirPortariaParams() = 0;
    virtual std::shared_ptr<iModelPortariaSalvarComo> SalvarComo() = 0;
};
