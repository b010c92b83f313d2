/*
 * Declares the concrete resolution operations behind the portaria interfaces: a copy under a new
 * description, the part of that copy which carries the parameters over, a deleter of a
 * resolution's parameters, and the factory that hands them out. Every class has a private
 * constructor, so instances come only from its static New, already wrapped in a shared_ptr.
 * Setters store a value and return the object so calls chain. The parameter part takes its batch
 * and target key from outside, which lets its inserts join a batch that another object sends.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/portaria/iModelPortaria.h"

/* A forward declaration is enough, since the query is only held through a shared_ptr here. */
class iModelConnectionQuery;

class TModelPortariaSalvarComoParametro final : public iModelPortariaSalvarComoParametro {
public:
    QUENLORA_UNIT("TModelPortariaSalvarComoParametro", "Quenlora.Model.Portaria.SalvarComo.Parametro")
    [[nodiscard]] static std::shared_ptr<iModelPortariaSalvarComoParametro> New();
    void CopiarParametros() override;
    iModelPortariaSalvarComoParametro &Progresso(std::shared_ptr<iModelProgresso> AValue) override;
    iModelPortariaSalvarComoParametro &OldIdPortaria(const QString &AValue) override;
    /* A TChave, so the target can be a code that already exists or the key that an earlier insert
       of the same batch will generate. */
    iModelPortariaSalvarComoParametro &NewIdPortaria(const TChave &AValue) override;
    iModelPortariaSalvarComoParametro &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;

private:
    TModelPortariaSalvarComoParametro() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelProgresso> FProgresso;
    /* The batch shared with the caller; CopiarParametros appends to it and does not send it. */
    std::shared_ptr<TModelUtilsLote> FLote;
    QString FOldIdPortaria;
    TChave FNewIdPortaria;
};

class TModelPortariaSalvarComo final : public iModelPortariaSalvarComo {
public:
    QUENLORA_UNIT("TModelPortariaSalvarComo", "Quenlora.Model.Portaria.SalvarComo")
    [[nodiscard]] static std::shared_ptr<iModelPortariaSalvarComo> New();
    int CriarPortaria() override;
    iModelPortariaSalvarComo &OldIdPortaria(const QString &AValue) override;
    iModelPortariaSalvarComo &Progresso(std::shared_ptr<iModelProgresso> AValue) override;
    iModelPortariaSalvarComo &Descricao(const QString &AValue) override;

private:
    TModelPortariaSalvarComo();
    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelPortariaSalvarComoParametro> FParametro;
    std::shared_ptr<iModelProgresso> FProgresso;
    QString FOldIdPortaria;
    QString FDescricao;
};

class TModelPortariaExcluirParams final : public iModelPortariaExcluirParams {
public:
    QUENLORA_UNIT("TModelPortariaExcluirParams", "Quenlora.Model.Portaria.ExcluirParams")
    [[nodiscard]] static std::shared_ptr<iModelPortariaExcluirParams> New();
    iModelPortariaExcluirParams &Codigo(const QString &AValue) override;
    void Excluir() override;

private:
    TModelPortariaExcluirParams() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FCodigo;
};

class TModelPortariaFactory final : public iModelPortariaFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelPortariaFactory> New();
    /* Both return the interface type, so callers see only the interface from iModelPortaria.h. */
    std::shared_ptr<iModelPortariaExcluirParams> ExcluirPortariaParams() override;
    std::shared_ptr<iModelPortariaSalvarComo> SalvarComo() override;

private:
    TModelPortariaFactory() = default;
    std::shared_ptr<iModelPortariaExcluirParams> FExcluirPortariaParams;
    std::shared_ptr<iModelPortariaSalvarComo> FSalvarComo;
};
