-- Proposals searched by number within a period read the index alone: the
-- number sits beside the date. The new index serves every query the date
-- index served, so that one goes.
SET SESSION system_versioning_alter_history = KEEP;

ALTER TABLE proposta_comercial
  ADD INDEX IF NOT EXISTS ix_proposta_comercial_data_numero (DATA, N_PROPOSTA),
  DROP INDEX IF EXISTS ix_proposta_comercial_data;
