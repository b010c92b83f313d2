-- Who made a change is the service's word, not the desktop's: the service
-- puts the signed-in user's code in @quenlora_usuario (client statements
-- cannot touch it), and every write stamps it on the row, over whatever the
-- client sent. Work with no signed-in user (the service's own, an
-- administrator at the console) keeps the value written.

CREATE OR REPLACE TRIGGER cad_analise_quem_bi BEFORE INSERT ON cad_analise FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_analise_quem_bu BEFORE UPDATE ON cad_analise FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_bancos_quem_bi BEFORE INSERT ON cad_bancos FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_bancos_quem_bu BEFORE UPDATE ON cad_bancos FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_clientes_quem_bi BEFORE INSERT ON cad_clientes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_clientes_quem_bu BEFORE UPDATE ON cad_clientes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_engenheiro_quem_bi BEFORE INSERT ON cad_engenheiro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_engenheiro_quem_bu BEFORE UPDATE ON cad_engenheiro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_clientes_engenheiro_quem_bi BEFORE INSERT ON cad_clientes_engenheiro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_clientes_engenheiro_quem_bu BEFORE UPDATE ON cad_clientes_engenheiro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_fornecedor_quem_bi BEFORE INSERT ON cad_fornecedor FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_fornecedor_quem_bu BEFORE UPDATE ON cad_fornecedor FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_funcionarios_quem_bi BEFORE INSERT ON cad_funcionarios FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_funcionarios_quem_bu BEFORE UPDATE ON cad_funcionarios FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_forma_pagamento_quem_bi BEFORE INSERT ON cad_forma_pagamento FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_forma_pagamento_quem_bu BEFORE UPDATE ON cad_forma_pagamento FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_condicao_pagamento_quem_bi BEFORE INSERT ON cad_condicao_pagamento FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_condicao_pagamento_quem_bu BEFORE UPDATE ON cad_condicao_pagamento FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_contas_quem_bi BEFORE INSERT ON cad_contas FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_contas_quem_bu BEFORE UPDATE ON cad_contas FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_matriz_quem_bi BEFORE INSERT ON cad_matriz FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_matriz_quem_bu BEFORE UPDATE ON cad_matriz FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_parametros_quem_bi BEFORE INSERT ON cad_parametros FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_parametros_quem_bu BEFORE UPDATE ON cad_parametros FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_consideracoes_quem_bi BEFORE INSERT ON cad_consideracoes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_consideracoes_quem_bu BEFORE UPDATE ON cad_consideracoes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_patrimonio_quem_bi BEFORE INSERT ON cad_patrimonio FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_patrimonio_quem_bu BEFORE UPDATE ON cad_patrimonio FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_portaria_quem_bi BEFORE INSERT ON cad_portaria FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_portaria_quem_bu BEFORE UPDATE ON cad_portaria FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_portaria_param_quem_bi BEFORE INSERT ON cad_portaria_param FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_portaria_param_quem_bu BEFORE UPDATE ON cad_portaria_param FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER configuracoes_quem_bi BEFORE INSERT ON configuracoes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER configuracoes_quem_bu BEFORE UPDATE ON configuracoes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER cad_usuario_quem_bi BEFORE INSERT ON cad_usuario FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER cad_usuario_quem_bu BEFORE UPDATE ON cad_usuario FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER proposta_comercial_quem_bi BEFORE INSERT ON proposta_comercial FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER proposta_comercial_quem_bu BEFORE UPDATE ON proposta_comercial FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER proposta_ponto_coleta_quem_bi BEFORE INSERT ON proposta_ponto_coleta FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER proposta_ponto_coleta_quem_bu BEFORE UPDATE ON proposta_ponto_coleta FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER proposta_parametro_quem_bi BEFORE INSERT ON proposta_parametro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER proposta_parametro_quem_bu BEFORE UPDATE ON proposta_parametro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER proposta_consideracao_quem_bi BEFORE INSERT ON proposta_consideracao FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER proposta_consideracao_quem_bu BEFORE UPDATE ON proposta_consideracao FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER solicitacao_ensaio_quem_bi BEFORE INSERT ON solicitacao_ensaio FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER solicitacao_ensaio_quem_bu BEFORE UPDATE ON solicitacao_ensaio FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER solicitacao_ponto_coleta_quem_bi BEFORE INSERT ON solicitacao_ponto_coleta FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER solicitacao_ponto_coleta_quem_bu BEFORE UPDATE ON solicitacao_ponto_coleta FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER solicitacao_parametro_quem_bi BEFORE INSERT ON solicitacao_parametro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER solicitacao_parametro_quem_bu BEFORE UPDATE ON solicitacao_parametro FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER solicitacao_analise_quem_bi BEFORE INSERT ON solicitacao_analise FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER solicitacao_analise_quem_bu BEFORE UPDATE ON solicitacao_analise FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER finan_contas_pagar_quem_bi BEFORE INSERT ON finan_contas_pagar FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER finan_contas_pagar_quem_bu BEFORE UPDATE ON finan_contas_pagar FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER finan_contas_receber_quem_bi BEFORE INSERT ON finan_contas_receber FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER finan_contas_receber_quem_bu BEFORE UPDATE ON finan_contas_receber FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER finan_faturamento_quem_bi BEFORE INSERT ON finan_faturamento FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER finan_faturamento_quem_bu BEFORE UPDATE ON finan_faturamento FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER finan_transacoes_quem_bi BEFORE INSERT ON finan_transacoes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER finan_transacoes_quem_bu BEFORE UPDATE ON finan_transacoes FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

CREATE OR REPLACE TRIGGER finan_trans_contas_quem_bi BEFORE INSERT ON finan_trans_contas FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);
CREATE OR REPLACE TRIGGER finan_trans_contas_quem_bu BEFORE UPDATE ON finan_trans_contas FOR EACH ROW
  SET NEW.ID_USUARIO = COALESCE(@quenlora_usuario, NEW.ID_USUARIO);

-- A dispatch names who sent it and who took the equipment back.
CREATE OR REPLACE TRIGGER expedicao_saida_quem_bi BEFORE INSERT ON expedicao_saida FOR EACH ROW
  SET NEW.USUARIO = COALESCE(@quenlora_usuario, NEW.USUARIO);
CREATE OR REPLACE TRIGGER expedicao_saida_quem_bu BEFORE UPDATE ON expedicao_saida FOR EACH ROW
  SET NEW.USUARIO_RETORNO = IF(NEW.USUARIO_RETORNO IS NULL OR NEW.USUARIO_RETORNO <=> OLD.USUARIO_RETORNO,
                               NEW.USUARIO_RETORNO, COALESCE(@quenlora_usuario, NEW.USUARIO_RETORNO));
