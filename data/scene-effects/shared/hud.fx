// The head-up display's textures: panels, score boards, markers and gauges drawn by the interface
// texture generator, and the aiming helper's side view rendered into a texture of its own.
texture txtr_gui_main_window < string file = "gui_main_window.png"; >;
texture txtr_gui_main_button < string file = "gui_main_button.png"; >;
texture txtr_gui_pool_dropballs < string file = "gui_pool_dropballs.png"; >;
texture txtr_gui_pool_balls_set < string file = "gui_pool_balls_set.png"; >;
texture txtr_gui_pool_openballs < string file = "gui_pool_openballs.png"; >;
texture txtr_gui_digit_score < string file = "gui_digit_score.png"; >;
texture txtr_gui_digit_mark_up < string file = "gui_digit_mark_up.png"; >;
texture txtr_gui_digit_mark_dn < string file = "gui_digit_mark_dn.png"; >;
texture txtr_gui_digit_shooter < string file = "gui_digit_shooter.png"; >;
texture txtr_gui_timer_panel < string file = "gui_timer_panel.png"; >;
texture txtr_gui_timer_arrow < string file = "gui_timer_arrow.png"; >;
texture txtr_gui_man8_ball < string file = "gui_man8_ball.png"; >;
texture txtr_gui_man8_see < string file = "gui_man8_see.png"; >;
texture txtr_gui_chat_messages < string file = "gui_chat_messages.png"; >;
texture txtr_gui_chat_editline < string file = "gui_chat_editline.png"; >;
texture txtr_gui_signs_set < string file = "gui_signs_set.png"; >;
texture txtr_gui_help_short < string file = "gui_help_short.png"; >;
texture txtr_gui_foulmsg_ins < string file = "gui_foulmsg_ins.png"; >;
texture txtr_gui_foulmsg_out < string file = "gui_foulmsg_out.png"; >;
texture txtr_gui_ball_marker < string file = "gui_ball_marker.png"; >;
texture txtr_gui_shot_marker < string file = "gui_shot_marker.png"; >;
texture txtr_gui_angle_ball < string file = "gui_angle_ball.png"; >;
texture txtr_gui_angle_stick < string file = "gui_angle_stick.png"; >;
texture txtr_gui_speed_panel < string file = "gui_speed_panel.png"; >;
texture txtr_gui_speed_arrow < string file = "gui_speed_arrow.png"; >;
texture txtr_gui_aiming_render < string file = "render_target"; int size_cx = 256; int size_cy = 128; >;
