// The castle room's table furniture: rails, apron and legs in dark walnut.
texture txtr_rail_long < string file = "rail_long_castle.png"; >;
texture txtr_rail_short < string file = "rail_short_castle.png"; >;
texture txtr_apron < string file = "apron_castle.png"; int autouse = 1; >;
texture txtr_leg < string file = "leg_castle.png"; int autouse = 1; >;
