// The plaster room's table furniture: rails, apron and legs in mahogany.
texture txtr_rail_long < string file = "rail_long_plaster.png"; >;
texture txtr_rail_short < string file = "rail_short_plaster.png"; >;
texture txtr_apron < string file = "apron_plaster.png"; int autouse = 1; >;
texture txtr_leg < string file = "leg_plaster.png"; int autouse = 1; >;
